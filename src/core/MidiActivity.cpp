#include "core/MidiActivity.h"

#include "core/params/MidiMessageParsed.h"
#include "support/MidiCopy.h"

namespace spinroll
{
namespace
{
constexpr float decayPerBlock = 0.9f;
constexpr float floorWhenIdle = 0.1f;
constexpr float floorWhenBusy = 0.05f;

constexpr int channelMessageSize = 3;

/** A touch of a key, a note that starts, a controller or the pitch wheel: what the level shows. */
bool isShown (const juce::uint8* bytes, int numBytes) noexcept
{
    constexpr juce::uint8 polyTouch = 0xa0, noteOn = 0x90, controller = 0xb0, pitchWheel = 0xe0;

    if (numBytes != channelMessageSize)
        return false;

    const auto kind = (juce::uint8) (bytes[0] & 0xf0);
    return kind == polyTouch || (kind == noteOn && bytes[2] != 0) || kind == controller || kind == pitchWheel;
}

/** Only the last event that it shows counts, so the others are only told apart by their bytes: a flood of thousands
    of events in a block passes through every processor's level. */
float lastValueIn (const juce::MidiBuffer& midi) noexcept
{
    const juce::uint8* last = nullptr;

    forEachMidiEvent (midi,
                      [&last] (const juce::uint8* bytes, int numBytes, int)
                      {
                          if (isShown (bytes, numBytes))
                              last = bytes;
                      });

    if (last == nullptr)
        return 0.0f;

    const juce::MidiMessage message (last, channelMessageSize);
    return message.isAftertouch() ? (float) message.getAfterTouchValue() / 127.0f
                                  : MidiMessageParsed::normalisedValueOf (message);
}
} // namespace

void MidiActivity::update (const juce::MidiBuffer& midi) noexcept
{
    // Most blocks bring nothing to a level that has died away already.
    if (midi.isEmpty() && getLevel() == 0.0f)
        return;

    const auto value = lastValueIn (midi);
    const auto next = std::max (value, juce::jmap (decayPerBlock, value, getLevel()));
    level.store (next < (midi.isEmpty() ? floorWhenIdle : floorWhenBusy) ? 0.0f : next, std::memory_order_relaxed);
}

} // namespace spinroll
