#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** Crossfades a processed block with its dry copy. The processed share moves linearly from one gain to the other. */
inline void blendWithDry (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, float startGain,
                          float endGain) noexcept
{
    if ((startGain == 1.0f && endGain == 1.0f) || dry.getNumChannels() == 0)
        return;

    const auto length = juce::jmin (wet.getNumSamples(), dry.getNumSamples());

    for (int channel = 0; channel < wet.getNumChannels() && length > 0; ++channel)
    {
        wet.applyGainRamp (channel, 0, length, startGain, endGain);
        wet.addFromWithRamp (channel, 0, dry.getReadPointer (channel % dry.getNumChannels()), length, 1.0f - startGain,
                             1.0f - endGain);
    }
}

} // namespace spinroll
