#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{
/** How high a waveform view draws a linear level: 0 at -48 dB and 1 at +3 dB. */
inline float toDisplayLevel (float gain) noexcept
{
    constexpr float bottomDb = -48.0f, topDb = 3.0f;
    return juce::jlimit (0.0f, 1.0f, (juce::Decibels::gainToDecibels (gain) - bottomDb) / (topDb - bottomDb));
}
} // namespace spinroll
