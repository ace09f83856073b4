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

    for (int done = 0; done < block.getNumSamples(); ringIndex = 0)
    {
        const int count = std::min (block.getNumSamples() - done, ring.getNumSamples() - ringIndex);

        for (int channel = 0; channel < numChannels; ++channel)
            copyRun (channel, ringIndex, done, count);

        done += count;
    }
}
} // namespace

void CopyToCircularBuffer (juce::AudioBuffer<float>* ring, int writeIndex, const juce::AudioBuffer<float>* block,
                           float startGain, float endGain) noexcept
{
    if (ring->getNumSamples() == 0)
        return;

    const auto gainAt = [&] (int index) {
        return std::lerp (startGain, endGain, static_cast<float> (index) / static_cast<float> (block->getNumSamples()));
    };

    forEachRun (*ring, wrapIndex (writeIndex, ring->getNumSamples()), *block,
                [&] (int channel, int ringIndex, int blockIndex, int count)
                {
                    ring->copyFromWithRamp (channel, ringIndex, block->getReadPointer (channel, blockIndex), count,
                                            gainAt (blockIndex), gainAt (blockIndex + count));
                });
}

void CopyFromCircularBuffer (juce::AudioBuffer<float>* block, const juce::AudioBuffer<float>* ring,
                             int readIndex) noexcept
{
    if (! juce::isPositiveAndBelow (readIndex, ring->getNumSamples()))
        return;

    forEachRun (*ring, readIndex, *block,
                [&] (int channel, int ringIndex, int blockIndex, int count)
                { block->copyFrom (channel, blockIndex, ring->getReadPointer (channel, ringIndex), count); });
}

} // namespace spinroll
