/*
 * Places the chorus's LFO graph and knobs through its base class and draws the delay mark from the
 * delay line's current state on each paint.
 */
#include "effect_ui/ChorusUI.h"

#include "effects/modulated/ChorusProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"

namespace spinroll
{
namespace
{
using Param = ChorusProcessor::Param;
constexpr float markLength = 40.0f;
} // namespace

ChorusUI::ChorusUI (ChorusProcessor& processor) : LfoEffectUI (processor, Param::freq, Param::depth), chorus (processor)
{
    setNaturalSize (450, 200);
}

void ChorusUI::resized()
{
    placeGraphOverKnobs ({ Param::dryWet, Param::freq, Param::delay, Param::depth });
}

int ChorusUI::getDelayMarkX() const noexcept
{
    const auto& line = chorus.getDelayLine();
    const auto length = static_cast<float> (line.getLength());
    // Whole samples, wrapped into the length of the line. With a length of 1000 and a width of
    // 450, a delay of 125 gives 0.5 - 0.25, so x = 112; a delay of 0 stands on the centre line,
    // and 250 reaches the left edge.
    const auto delay = std::fmod (std::trunc (line.getCurrentDelay()), length);
    return static_cast<int> ((0.5f - 2.0f * delay / length) * static_cast<float> (getWidth()));
}

// Drawn after the children, since the graph would otherwise cover the marks.
void ChorusUI::paintOverChildren (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawVerticalLine (getWidth() / 2, 0.0f, markLength);
    g.setColour (juce::Colours::yellowgreen);
    g.drawVerticalLine (getDelayMarkX(), 0.0f, markLength);
}

juce::Component* ChorusProcessor::createNativeUI()
{
    return new ChorusUI (*this);
}

} // namespace spinroll
