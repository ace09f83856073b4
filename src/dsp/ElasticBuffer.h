#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** A stereo buffer whose length follows the block or the tempo, inside room that was reserved beforehand.

    A change of length keeps the samples that still fit and zeroes the rest. It allocates only when it outgrows the
    room, and then takes twice what it needs. For one thread at a time.
*/
class ElasticBuffer
{
public:
    static constexpr int numChannels = 2;

    /** Allocates, and leaves the buffer without samples. */
    void reserve (int capacity);

    /** reserve() with room for the blocks of a host that exceeds the size it has announced. */
    void reserveForBlocks (int announcedSize) { reserve (blockHeadroom * announcedSize); }

    juce::AudioBuffer<float>& setLength (int length);
    int getLength() const noexcept { return samples.getNumSamples(); }

    /** setLength(), with every sample zeroed. */
    juce::AudioBuffer<float>& getSilence (int length);

    /** Takes the length and the first two channels of a block. A channel that the block lacks is silent. */
    juce::AudioBuffer<float>& copyOf (const juce::AudioBuffer<float>& block);

    juce::AudioBuffer<float>& get() noexcept { return samples; }
    const juce::AudioBuffer<float>& get() const noexcept { return samples; }

private:
    static constexpr int blockHeadroom = 4;

    juce::AudioBuffer<float> storage { numChannels, 0 };
    juce::AudioBuffer<float> samples; ///< refers to the start of the storage
};

/** A buffer that refers to a stretch of another. Allocates nothing. */
inline juce::AudioBuffer<float> partOf (juce::AudioBuffer<float>& buffer, int start, int length)
{
    return { buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length };
}

/** Calls process (part, offset) for each stretch of a block, none of them longer than maxLength. */
template <typename Process>
void forEachPart (juce::AudioBuffer<float>& block, int maxLength, Process&& process)
{
    for (int offset = 0; maxLength > 0 && offset < block.getNumSamples(); offset += maxLength)
    {
        auto part = partOf (block, offset, std::min (maxLength, block.getNumSamples() - offset));
        process (part, offset);
    }
}

/** Adds a block to another of its length, in the channels that both have. */
inline void addBlock (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source,
                      float gain = 1.0f) noexcept
{
    for (int channel = 0; channel < std::min (destination.getNumChannels(), source.getNumChannels()); ++channel)
        destination.addFrom (channel, 0, source, channel, 0, destination.getNumSamples(), gain);
}

/** Overwrites a block with another of its length, in the channels that both have. */
inline void copyBlock (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source) noexcept
{
    for (int channel = 0; channel < std::min (destination.getNumChannels(), source.getNumChannels()); ++channel)
        destination.copyFrom (channel, 0, source, channel, 0, destination.getNumSamples());
}

} // namespace spinroll
