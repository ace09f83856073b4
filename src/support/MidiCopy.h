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

} // namespace spinroll
