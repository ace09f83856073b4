#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** The MIDI storage that a scratch buffer is given before audio starts: room for 2,048 events of up to six bytes each,
    which holds any flood of channel messages that a host commonly sends in one block. It is a fast path, not a limit:
    a block that holds more still arrives whole, and its copy grows the buffer in that block, for later ones too.
*/
inline constexpr int reservedMidiEvents = 2048;
inline constexpr size_t reservedMidiBytes = reservedMidiEvents * 12;

/** Makes `destination` hold the events of `source` that lie from `startSample` for `numSamples` samples (all that lie
    from `startSample` on when `numSamples` is negative), their times moved by `sampleDelta`.

    MidiBuffer::addEvents() inserts one event at a time and searches from the start for each, so that a block of n
    events costs n squared; the source is in order already, so this copies it as it stands, in one pass.

    Audio thread. Every event of the range is copied, since the last events of a block are often the ones that let a
    note or a control go. Nothing is allocated while `destination` has room for them: one that was given
    ensureSize (reservedMidiBytes) in prepareToPlay() grows only for a block past that, and keeps the room it grew to.
*/
void copyMidi (const juce::MidiBuffer& source, juce::MidiBuffer& destination, int startSample = 0, int numSamples = -1,
               int sampleDelta = 0) noexcept;

/** A copy of a block's MIDI that processors are handed in turn, each to do with as it likes.

    Our own processors only ever add to the MIDI that they are given (the notes of a keyboard on the screen), so a copy
    that is as long as its source holds the source still, and is made again only once it has grown, or once a
    processor that may rewrite it (another maker's plug-in) has had it: a flood of thousands of events is then copied
    once for a whole chain rather than once for each processor in it. Audio thread, but for prepare().
*/
class MidiHandOut
{
public:
    /** Before audio starts. */
    void prepare() { copy.ensureSize (reservedMidiBytes); }

    /** The copy for the next processor. Call start() first in each block, since the source changes between blocks. */
    juce::MidiBuffer& next (const juce::MidiBuffer& source) noexcept
    {
        if (! holdsSource || copy.data.size() != source.data.size())
            copyMidi (source, copy);

        holdsSource = true;
        return copy;
    }

    void start() noexcept { holdsSource = false; }

    /** After a processor that may have changed the copy in some other way than by adding to it. */
    void noteRewritten() noexcept { holdsSource = false; }

private:
    juce::MidiBuffer copy;
    bool holdsSource = false;
};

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
