/*
 * Shows the processor's MIDI level as dots lit from the bottom up, with the same level handed over
 * as frame content.
 */
#include "ui/widgets/MidiLevelIndicator.h"

#include "core/InternalPlugin.h"
#include "ui/style/Painting.h"

namespace spinroll
{
MidiLevelIndicator::MidiLevelIndicator (InternalPlugin* source, Direction shown) : processor (source), direction (shown)
{
    // Null is tested here because getLevel() uses the pointer unchecked.
    setFrameContent ([this] (FrameContent& frame) { frame.push_back (processor != nullptr ? getLevel() : 0.0f); });
}

float MidiLevelIndicator::getLevel() const noexcept
{
    return (direction == Direction::out ? processor->midiOutActivity : processor->midiInActivity).getLevel();
}

void MidiLevelIndicator::paint (juce::Graphics& g)
{
    if (processor == nullptr || getLocalBounds().isEmpty())
        return;

    const auto [w, h] = getSizeOf (*this);
    // The earlier test for empty bounds keeps this from dividing by zero. A size of 10 by 80 gives
    // 8 dots.
    const auto numDots = juce::jlimit (4, 12, getHeight() / getWidth());
    const auto step = h / static_cast<float> (numDots);
    const auto dotsLit = getLevel() * static_cast<float> (numDots);

    for (int index = 0; index < numDots; ++index)
    {
        const auto dot = static_cast<float> (index);
        // With 8 dots, a level of 0.45 lights 3.6: three at full brightness and the fourth at 0.6.
        g.setColour (juce::Colours::yellow.withMultipliedBrightness (juce::jlimit (0.0f, 1.0f, dotsLit - dot)));
        g.fillEllipse (juce::Rectangle ((w - step) / 2.0f, h - (dot + 1.0f) * step, step, step).reduced (0.5f));
    }
}
} // namespace spinroll
