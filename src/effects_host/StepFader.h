#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

namespace spinroll
{
/** Takes the click out of an effect being cut off: the step from its last output back to the dry signal is spread over
    a few milliseconds. Audio thread, or under a lock that the audio thread holds. */
class StepFader
{
public:
    static constexpr int numChannels = 2;
    static constexpr int fadeSamples = 128;

    /** Call these with the block before and after the effect, to note how far it has moved the last sample. */
    void noteInput (const juce::AudioBuffer<float>& block) noexcept { offsets = getLastFrame (block); }

    void noteOutput (const juce::AudioBuffer<float>& block) noexcept
    {
        std::ranges::transform (getLastFrame (block), offsets, offsets.begin(), std::minus());
    }

    /** The effect has stopped. Does nothing unless it was being heard. */
    void start() noexcept
    {
        if (offsets == Offsets {})
            return;

        step = std::exchange (offsets, {});
        samplesLeft = fadeSamples;
    }

    /** Nothing is left to add, and nothing is being heard that start() would fade. */
    bool isIdle() const noexcept { return samplesLeft == 0 && offsets == Offsets {}; }

    /** Adds what is left of the step. */
    void process (juce::AudioBuffer<float>& buffer) noexcept
    {
        const auto length = std::min (samplesLeft, buffer.getNumSamples());

        for (int channel = 0; channel < std::min (numChannels, buffer.getNumChannels()); ++channel)
            for (int i = 0; i < length; ++i)
                buffer.addSample (channel, i,
                                  step[static_cast<size_t> (channel)] * static_cast<float> (samplesLeft - i)
                                      / fadeSamples);

        samplesLeft -= length;
    }

private:
    using Offsets = std::array<float, numChannels>;

    static Offsets getLastFrame (const juce::AudioBuffer<float>& block) noexcept
    {
        const auto last = block.getNumSamples() - 1;
        return { block.getSample (0, last), block.getSample (block.getNumChannels() > 1 ? 1 : 0, last) };
    }

    Offsets offsets {};
    Offsets step {};
    int samplesLeft = 0;
};
} // namespace spinroll
