/*
 * Places the LFO graph and its controls on the left and the goniometer on the right. The
 * constructor links the goniometer to the feedback and spread parameters, the same two that the
 * bars along its edges edit. In resized() each part takes its place from the bounds of earlier
 * ones, so the graph has to come first.
 */
#include "effect_ui/FlangerUI.h"

#include "effects/modulated/FlangerProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "ui/widgets/Goniometer.h"

namespace spinroll
{
namespace
{
using Param = FlangerProcessor::Param;
constexpr int barThickness = 15;
} // namespace

FlangerUI::FlangerUI (FlangerProcessor& processor)
    : LfoEffectUI (processor, Param::freq, Param::depth),
      goniometer (std::make_unique<Goniometer> (processor.getScope().left, processor.getScope().right))
{
    goniometer->linkXY (&processor, Param::feedback, Param::spread);
    addAndMakeVisible (*goniometer);
    setWantsKeyboardFocus (false);
    setNaturalSize (500, 200);
    setTooltip ("Flanger\nA flanger creates a subtle audio doubling effect.  We use stereo spreading and feedback to "
                "heighten the effect.");
}

// Defaulted here, where Goniometer is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
FlangerUI::~FlangerUI() = default;

void FlangerUI::resized()
{
    const int w = getWidth(), h = getHeight();
    auto& graph = getGraph();
    graph.setBounds (15, 0, juce::jmax (0, w / 2 - 20), static_cast<int> (0.55 * h));
    slider (Param::freq).setBounds (15, graph.getBottom(), graph.getWidth(), barThickness);
    slider (Param::depth).setBounds (graph.getX() - barThickness, 0, barThickness, graph.getHeight());

    const int top = slider (Param::freq).getBottom() + 4;
    // At 500 by 200 the graph is 230 wide and 71 pixels remain below top, so a knob is min(57, 71)
    // = 57 and four of them fit under the graph.
    const auto knob = static_cast<float> (juce::jmax (0, juce::jmin (graph.getWidth() / 4, h - top)));
    const int knobSize = static_cast<int> (knob);
    const std::array knobs { Param::dryWet, Param::warp, Param::tone, Param::phase };

    for (size_t i = 0; i < knobs.size(); ++i)
        slider (knobs[i]).setBounds (static_cast<int> (static_cast<float> (i) * knob + 15.0f), top, knobSize, knobSize);

    // The 25 pixels hold a 10 pixel gap and the 15 pixel spread bar.
    const int scopeX = graph.getRight() + 25;
    goniometer->setBounds (scopeX, 0, juce::jmax (0, w - scopeX), juce::jmax (0, h - barThickness));
    slider (Param::spread).setBounds (goniometer->getX() - barThickness, 0, barThickness, goniometer->getHeight());
    slider (Param::feedback).setBounds (scopeX, goniometer->getBottom(), goniometer->getWidth(), barThickness);
}

juce::Component* FlangerProcessor::createNativeUI()
{
    return new FlangerUI (*this);
}

} // namespace spinroll
