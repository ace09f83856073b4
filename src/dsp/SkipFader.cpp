/*
 * Renders a decaying copy of the old material into a ring buffer at each jump, then mixes it into
 * the output while the new material fades in. addFade() writes the ring from ringPosition onward;
 * processFades() reads it there, clears what it has read and moves on. Because the tail is
 * rendered in advance, the source may change as soon as addFade() returns.
 */
#include "dsp/SkipFader.h"

namespace spinroll
{

namespace
{
constexpr int defaultFadeLength = 2000;
constexpr int numRingChannels = 2;
constexpr int fadesPerRing = 10;
constexpr int shortestTail = 50;
constexpr float fadeInStartDb = -80.0f;
constexpr float tailEndDb = -100.0f;
constexpr float quietestTailGain = 0.0001f;
constexpr float slowestTailRate = 0.001f;
} // namespace

SkipFader::SkipFader()
{
    setFadeLength (defaultFadeLength);
}

void SkipFader::setFadeLength (int length)
{
    fadeLength = std::max (length, 0);
    // Ten fade lengths, 20000 samples by default, leave room to place a tail well ahead of the
    // present.
    tailRing.setSize (numRingChannels, fadesPerRing * fadeLength);
    tailRing.clear();
    ringPosition = tailRemaining = fadeInRemaining = 0;
}

void SkipFader::addFade (double start, const juce::AudioBuffer<float>& source, float gain, float rate,
                         int offset) noexcept
{
    fadeInRemaining = fadeLength;

    // NaN fails these comparisons too, so it gives no tail; the fade-in above starts regardless.
    if (start >= 0.0 && start < source.getNumSamples() && gain >= quietestTailGain
        && std::abs (rate) >= slowestTailRate)
        renderTail (start, source, gain, rate, offset);
}

void SkipFader::renderTail (double start, const juce::AudioBuffer<float>& source, float gain, float rate,
                            int offset) noexcept
{
    const int tailLength = std::min (fadeLength, static_cast<int> (source.getNumSamples() - start));

    // Also catches a fade length of 0, whose empty ring would make the modulo below divide by
    // zero.
    if (tailLength < shortestTail)
        return;

    const int ringLength = tailRing.getNumSamples();
    const int numChannels = std::min (source.getNumChannels(), numRingChannels);
    const float startDb = juce::Decibels::gainToDecibels (gain, tailEndDb);

    // Samples that fall before the present, or a whole ring after it, would come out at the wrong time.
    const int first = std::max (-offset, 0);
    const int end = std::min (tailLength, ringLength - offset);

    for (int k = first; k < end; ++k)
    {
        const double position = start + static_cast<double> (rate) * (k + 1);

        // Interpolation reads the sample after index as well, hence the 2.
        if (position < 0.0 || position > source.getNumSamples() - 2)
            continue;

        const auto index = static_cast<int> (position);
        const auto fraction = static_cast<float> (position - index);
        // A late tail joins the slope part way: with 2000 samples and an offset of -500, k starts
        // at 500, a quarter of the way down.
        const float levelDb = std::lerp (startDb, tailEndDb, static_cast<float> (k) / static_cast<float> (tailLength));
        const float level = juce::Decibels::decibelsToGain (levelDb, tailEndDb);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* samples = source.getReadPointer (channel, index);
            // This replaces what the ring held, so where two tails overlap the later one wins.
            tailRing.setSample (channel, (ringPosition + offset + k) % ringLength,
                                level * std::lerp (samples[0], samples[1], fraction));
        }
    }

    tailRemaining = std::max (tailRemaining, offset + end);
}

float SkipFader::nextFadeInGain() noexcept
{
    if (fadeInRemaining == 0)
        return 1.0f;

    // Counting down first makes the last gain exactly 1. With 2000 samples, the first is at -79.96
    // dB and the 1000th at -40 dB.
    --fadeInRemaining;
    return juce::Decibels::decibelsToGain (fadeInStartDb * static_cast<float> (fadeInRemaining)
                                           / static_cast<float> (fadeLength));
}

void SkipFader::processFades (juce::dsp::AudioBlock<float> block) noexcept
{
    // While nothing is pending the ring is all zeros, so it does not matter where its position stands.
    const int numSamples =
        std::min (static_cast<int> (block.getNumSamples()), std::max (fadeInRemaining, tailRemaining));
    auto* const* tails = tailRing.getArrayOfWritePointers();

    for (int i = 0; i < numSamples; ++i)
    {
        const float gain = nextFadeInGain();

        for (int channel = 0; channel < numRingChannels; ++channel)
        {
            // Zeroing while reading keeps the ring's next lap from replaying this tail.
            const float tail = std::exchange (tails[channel][ringPosition], 0.0f);

            if (channel < static_cast<int> (block.getNumChannels()))
                block.setSample (channel, i, block.getSample (channel, i) * gain + tail);
        }

        ringPosition = (ringPosition + 1) % tailRing.getNumSamples();
    }

    tailRemaining = std::max (tailRemaining - numSamples, 0);
}

void SkipFader::processFades (juce::AudioBuffer<float>& buffer) noexcept
{
    processFades (juce::dsp::AudioBlock<float> (buffer));
}

} // namespace spinroll
