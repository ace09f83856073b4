/*
 * Copies or adds blocks of audio to and from a ring buffer, splitting the work wherever the ring's
 * end is met. The ramped functions go through forEachRampedRun(), which wraps the start index and
 * works out the gain at both ends of each run, so that one ramp spans the whole block. The plain
 * copy out of the ring calls forEachRun() directly and checks its index itself.
 */
#include "dsp/CircularBuffer.h"

#include "dsp/Interpolation.h"

namespace spinroll
{

namespace
{
/** Calls copyRun (channel, ringIndex, blockIndex, count) for each unbroken run of the ring that the block covers. */
template <typename CopyRun>
void forEachRun (const juce::AudioBuffer<float>& ring, int ringIndex, const juce::AudioBuffer<float>& block,
                 CopyRun&& copyRun)
{
    const int numChannels = std::min (ring.getNumChannels(), block.getNumChannels());

    // A block of 300 at index 900 of a ring of 1000 gives a run of 100 at 900, then one of 200 at
    // 0. The index must lie inside a ring that is not empty, or the count could stay at zero and
    // the loop would not end.
    for (int done = 0; done < block.getNumSamples(); ringIndex = 0)
    {
        const int count = std::min (block.getNumSamples() - done, ring.getNumSamples() - ringIndex);

        for (int channel = 0; channel < numChannels; ++channel)
            copyRun (channel, ringIndex, done, count);

        done += count;
    }
}

/** As forEachRun(), from any index, and with the gains at both ends of each run as two more arguments. */
template <typename CopyRun>
void forEachRampedRun (const juce::AudioBuffer<float>& ring, int ringIndex, const juce::AudioBuffer<float>& block,
                       float startGain, float endGain, CopyRun&& copyRun)
{
    if (ring.getNumSamples() == 0)
        return;

    // With gains from 0 to 1 and runs of 100 and 200 samples, the first run ramps from 0 to 1/3
    // and the second from 1/3 to 1, so no step is heard at the seam.
    const auto gainAt = [&] (int index)
    { return std::lerp (startGain, endGain, static_cast<float> (index) / static_cast<float> (block.getNumSamples())); };

    forEachRun (ring, wrapIndex (ringIndex, ring.getNumSamples()), block,
                [&] (int channel, int inRing, int inBlock, int count)
                { copyRun (channel, inRing, inBlock, count, gainAt (inBlock), gainAt (inBlock + count)); });
}
} // namespace

void CopyToCircularBuffer (juce::AudioBuffer<float>* ring, int writeIndex, const juce::AudioBuffer<float>* block,
                           float startGain, float endGain) noexcept
{
    forEachRampedRun (
        *ring, writeIndex, *block, startGain, endGain,
        [&] (int channel, int inRing, int inBlock, int count, float from, float to)
        { ring->copyFromWithRamp (channel, inRing, block->getReadPointer (channel, inBlock), count, from, to); });
}

void addToRing (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain,
                float endGain) noexcept
{
    // A block longer than the ring comes round to samples it has already added to, and the laps
    // sum there.
    forEachRampedRun (
        ring, writeIndex, block, startGain, endGain,
        [&] (int channel, int inRing, int inBlock, int count, float from, float to)
        { ring.addFromWithRamp (channel, inRing, block.getReadPointer (channel, inBlock), count, from, to); });
}

void addFromRing (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex, float startGain,
                  float endGain) noexcept
{
    forEachRampedRun (
        ring, readIndex, block, startGain, endGain,
        [&] (int channel, int inRing, int inBlock, int count, float from, float to)
        { block.addFromWithRamp (channel, inBlock, ring.getReadPointer (channel, inRing), count, from, to); });
}

void CopyFromCircularBuffer (juce::AudioBuffer<float>* block, const juce::AudioBuffer<float>* ring,
                             int readIndex) noexcept
{
    // An index outside the ring is not wrapped here: the block is left as it was. An empty ring
    // fails this test too, which keeps it out of forEachRun().
    if (! juce::isPositiveAndBelow (readIndex, ring->getNumSamples()))
        return;

    forEachRun (*ring, readIndex, *block,
                [&] (int channel, int ringIndex, int blockIndex, int count)
                { block->copyFrom (channel, blockIndex, ring->getReadPointer (channel, ringIndex), count); });
}

} // namespace spinroll
