/*
 * Copies a time range of MIDI as one run of raw bytes, found by stepping from event to event, and
 * then shifts the copied times in place.
 */
#include "support/MidiCopy.h"

namespace spinroll
{
namespace
{
using namespace midi_layout;

int timeOf (const juce::uint8* event) noexcept
{
    return juce::readUnaligned<juce::int32> (event);
}

size_t sizeOf (const juce::uint8* event) noexcept
{
    // A three-byte message takes 4 + 2 + 3 = 9 bytes, so the next event can start at an odd
    // address; hence the unaligned reads.
    return sizeOfHeader + juce::readUnaligned<juce::uint16> (event + sizeOfTime);
}
} // namespace

void copyMidi (const juce::MidiBuffer& source, juce::MidiBuffer& destination, int startSample, int numSamples,
               int sampleDelta) noexcept
{
    // Cleared before the source is read, so the two must be different buffers.
    destination.clear();

    const auto* first = source.data.begin();
    const auto* const end = source.data.end();

    while (first < end && timeOf (first) < startSample)
        first += sizeOf (first);

    // A range that runs to the end, as a whole block's does, is taken without a walk.
    const auto* last = end;

    if (numSamples >= 0)
    {
        // In 64 bits, so that a late start plus a long range cannot overflow.
        const auto endSample = (juce::int64) startSample + numSamples;

        for (last = first; last < end && timeOf (last) < endSample;)
            last += sizeOf (last);
    }

    destination.data.addArray (first, (int) (last - first));

    if (sampleDelta == 0)
        return;

    for (auto* event = destination.data.begin(); event < destination.data.end(); event += sizeOf (event))
        juce::writeUnaligned<juce::int32> (event, timeOf (event) + sampleDelta);
}

} // namespace spinroll
