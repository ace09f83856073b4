#include "ui/widgets/MidiLevelIndicator.h"

#include "core/InternalPlugin.h"
#include "ui/style/Painting.h"

namespace spinroll
{
void MidiLevelIndicator::paint (juce::Graphics& g)
{
    if (processor == nullptr || getLocalBounds().isEmpty())
        return;

    const auto [w, h] = getSizeOf (*this);
    const auto numDots = juce::jlimit (4, 12, getHeight() / getWidth());
    const auto step = h / static_cast<float> (numDots);
    const auto& activity = direction == Direction::out ? processor->midiOutActivity : processor->midiInActivity;
    const auto dotsLit = activity.getLevel() * static_cast<float> (numDots);

    for (int index = 0; index < numDots; ++index)
    {
        const auto dot = static_cast<float> (index);
        g.setColour (juce::Colours::yellow.withMultipliedBrightness (juce::jlimit (0.0f, 1.0f, dotsLit - dot)));
        g.fillEllipse (juce::Rectangle ((w - step) / 2.0f, h - (dot + 1.0f) * step, step, step).reduced (0.5f));
    }
}
} // namespace spinroll
