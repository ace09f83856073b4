#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** The MIDI storage that a scratch buffer is given before audio starts: room for 2,048 events of up to six bytes each,
    which holds any flood of channel messages that a host may send in one block.
*/
inline constexpr int reservedMidiEvents = 2048;
inline constexpr size_t reservedMidiBytes = reservedMidiEvents * 12;

/** Makes `destination` hold the events of `source` that lie from `startSample` for `numSamples` samples (all that lie
    from `startSample` on when `numSamples` is negative), their times moved by `sampleDelta`.

    MidiBuffer::addEvents() inserts one event at a time and searches from the start for each, so that a block of n
    events costs n squared; the source is in order already, so this copies it as it stands, in one pass.

    Audio thread. At most `maxBytes` are copied, and the events beyond them are left out, the latest first: a flood
    past the room that a scratch buffer was given in prepareToPlay() (with ensureSize (reservedMidiBytes)) then loses
    its end rather than have the audio thread allocate. Nothing is allocated while `destination` has that room.
*/
void copyMidi (const juce::MidiBuffer& source, juce::MidiBuffer& destination, int startSample = 0, int numSamples = -1,
               int sampleDelta = 0, size_t maxBytes = reservedMidiBytes) noexcept;

/** How a juce::MidiBuffer lays out each event: its time, the size of its message, then the message. */
namespace midi_layout
{
inline constexpr size_t sizeOfTime = sizeof (juce::int32);
inline constexpr size_t sizeOfHeader = sizeOfTime + sizeof (juce::uint16);
} // namespace midi_layout

/** Calls `visit (const juce::uint8* bytes, int numBytes, int samplePosition)` for each event of `midi`, in order.

    What iterating the buffer gives, without a call into the framework for each step: a flood of thousands of events
    in a block passes through every processor, and most of them only look at an event's first bytes. Audio thread.
*/
template <typename Visit>
void forEachMidiEvent (const juce::MidiBuffer& midi, Visit&& visit) noexcept
{
    using namespace midi_layout;

    for (const auto *event = midi.data.begin(), *end = midi.data.end(); event < end;)
    {
        const auto numBytes = juce::readUnaligned<juce::uint16> (event + sizeOfTime);
        visit (event + sizeOfHeader, (int) numBytes, juce::readUnaligned<juce::int32> (event));
        event += sizeOfHeader + numBytes;
    }
}

} // namespace spinroll
