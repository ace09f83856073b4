#pragma once

#include <algorithm>
#include <cmath>

/** The arithmetic of the level detectors, which runs for every sample. */
namespace spinroll::envelope
{

inline constexpr float silenceDb = -100.0f;
inline constexpr float decibelsPerDoubling = 6.0205999f;

/** What is left after one sample of the distance to a target, for a time constant. A time of 0 leaves nothing. */
inline double coefficientFor (double milliseconds, double sampleRate) noexcept
{
    return milliseconds > 0.0 ? std::exp (-1000.0 / (milliseconds * sampleRate)) : 0.0;
}

/** The release time in milliseconds that suits a signal's crest factor. The RMS is above 0. */
inline double automaticRelease (double peak, double rms) noexcept
{
    return std::clamp (20.0 * peak / rms, 0.005, 5000.0);
}

/** Base 2 is the cheaper one. */
inline float toDecibels (float level) noexcept
{
    return level > 1.0e-5f ? decibelsPerDoubling * std::log2 (level) : silenceDb;
}

inline float toGain (float decibels) noexcept
{
    return std::exp2 (decibels / decibelsPerDoubling);
}

} // namespace spinroll::envelope
