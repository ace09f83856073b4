#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>

namespace spinroll
{

/** Two channels of work space that take the length of each block. Audio thread, apart from prepare(). */
class WorkBuffer : public juce::AudioBuffer<float>
{
public:
    /** Leaves room for hosts that exceed the block size that they announce. */
    void prepare (int blockSize) { setSize (2, headroom * blockSize); }

    /** The contents are left undefined. */
    void setLength (int numSamples) { setSize (2, numSamples, false, false, true); }

    WorkBuffer& makeSilent (int numSamples)
    {
        setLength (numSamples);
        clear();
        return *this;
    }

    /** Takes the first two channels of a block, or its only one twice. */
    void takeFrom (const juce::AudioBuffer<float>& block)
    {
        setLength (block.getNumSamples());

        for (int channel = 0; channel < 2; ++channel)
            copyFrom (channel, 0, block.getReadPointer (channel % block.getNumChannels()), getNumSamples());
    }

    /** Overwrites the first two channels of a block of the same length, as far as it has them. */
    void giveTo (juce::AudioBuffer<float>& block) const noexcept
    {
        for (int channel = 0; channel < std::min (2, block.getNumChannels()); ++channel)
            block.copyFrom (channel, 0, getReadPointer (channel), getNumSamples());
    }

    void add (const WorkBuffer& other) noexcept
    {
        for (int channel = 0; channel < 2; ++channel)
            addFrom (channel, 0, other, channel, 0, getNumSamples());
    }

private:
    static constexpr int headroom = 4;
};

inline std::span<float> samplesOf (juce::AudioBuffer<float>& block, int channel) noexcept
{
    return { block.getWritePointer (channel), (size_t) block.getNumSamples() };
}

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

inline float rmsOf (const juce::AudioBuffer<float>& block, int channel) noexcept
{
    return block.getRMSLevel (channel, 0, block.getNumSamples());
}

/** Moves a smoothed gain on by the block, and applies the straight line between its two values. */
inline void applySmoothedGain (juce::AudioBuffer<float>& block, juce::SmoothedValue<float>& gain) noexcept
{
    const auto start = gain.getCurrentValue();
    block.applyGainRamp (0, block.getNumSamples(), start, gain.skip (block.getNumSamples()));
}

/** Turns left and right into mid, (L + R) / 2, and side, (R - L) / 2, and scales the side. */
inline void toMidSide (juce::AudioBuffer<float>& block, float sideGain = 1.0f) noexcept
{
    const auto left = samplesOf (block, 0), right = samplesOf (block, 1);

    for (size_t i = 0; i < left.size(); ++i)
    {
        const auto mid = 0.5f * (left[i] + right[i]);
        right[i] = 0.5f * (right[i] - left[i]) * sideGain;
        left[i] = mid;
    }
}

inline void fromMidSide (juce::AudioBuffer<float>& block) noexcept
{
    const auto mid = samplesOf (block, 0), side = samplesOf (block, 1);

    for (size_t i = 0; i < mid.size(); ++i)
    {
        const auto left = mid[i] - side[i];
        side[i] += mid[i];
        mid[i] = left;
    }
}

/** 1 leaves the image as it is, and 0 makes it mono. */
inline void scaleStereoWidth (juce::AudioBuffer<float>& block, float width) noexcept
{
    if (width == 1.0f)
        return;

    toMidSide (block, width);
    fromMidSide (block);
}

} // namespace spinroll
