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
    return sizeOfHeader + juce::readUnaligned<juce::uint16> (event + sizeOfTime);
}
} // namespace

void copyMidi (const juce::MidiBuffer& source, juce::MidiBuffer& destination, int startSample, int numSamples,
               int sampleDelta, size_t maxBytes) noexcept
{
    destination.clear();

    const auto* first = source.data.begin();
    const auto* const end = source.data.end();

    while (first < end && timeOf (first) < startSample)
        first += sizeOf (first);

    const auto* last = first;
    const auto endSample = (juce::int64) startSample + numSamples;

    // All the rest, when it fits: the common case of a whole block, which is then not walked at all.
    if (numSamples < 0 && (size_t) (end - first) <= maxBytes)
        last = end;

    while (last < end && (numSamples < 0 || timeOf (last) < endSample)
           && (size_t) (last - first) + sizeOf (last) <= maxBytes)
        last += sizeOf (last);

    destination.data.addArray (first, (int) (last - first));

    if (sampleDelta == 0)
        return;

    for (auto* event = destination.data.begin(); event < destination.data.end(); event += sizeOf (event))
        juce::writeUnaligned<juce::int32> (event, timeOf (event) + sampleDelta);
}

} // namespace spinroll
