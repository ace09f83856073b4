#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <span>

namespace spinroll
{

/** Brings any index, also a negative one, into 0...length - 1. The length must be above 0. */
template <std::integral Index>
constexpr int wrapIndex (Index index, int length) noexcept
{
    if (index >= 0 && index < length)
        return static_cast<int> (index);

    const auto remainder = static_cast<int> (index % length);
    return remainder < 0 ? remainder + length : remainder;
}

/** Brings any position or angle into [0, length). The length must be above 0. */
inline double wrapPosition (double position, double length) noexcept
{
    if (position >= 0.0 && position < length)
        return position;

    const double remainder = std::fmod (position, length);
    const double wrapped = remainder < 0.0 ? remainder + length : remainder;
    return wrapped < length ? wrapped : 0.0;
}

/** Brings an angle into [0, 2 pi). */
inline double wrapAngle (double radians) noexcept
{
    return wrapPosition (radians, juce::MathConstants<double>::twoPi);
}

/** 1 forwards and at rest, -1 backwards. */
constexpr int directionOf (float speed) noexcept
{
    return speed < 0.0f ? -1 : 1;
}

/** The first whole index at or beyond a position, in a direction of travel. */
constexpr juce::int64 indexAhead (double position, int direction) noexcept
{
    // Runs for every sample, and std::floor is a library call on the baseline x86 instruction set.
    const auto truncated = static_cast<juce::int64> (position);
    return (position - static_cast<double> (truncated)) * direction > 0.0 ? truncated + direction : truncated;
}

/** The last whole index at or before a position, in a direction of travel. */
constexpr juce::int64 indexBehind (double position, int direction) noexcept
{
    return indexAhead (position, -direction);
}

/** The tangent of an angle, as the ratio rise / run.

    The resamplers' filters are designed anew every few samples while the speed sweeps, where a library call costs
    more than the design itself, and makes the compiler keep a whole read head in memory. So in [0, pi / 2) it is a
    Pade approximant of order 7/6 in double, within 2e-13 of the tangent up to a quarter turn; beyond that the tangent
    is the reciprocal of the complement's.
*/
struct Tangent
{
    double rise, run;
};

forcedinline Tangent tangentOf (float radians) noexcept
{
    if (! (radians >= 0.0f && radians < juce::MathConstants<float>::halfPi)) [[unlikely]]
        return { (double) std::tan (radians), 1.0 };

    constexpr double quarterTurn = juce::MathConstants<double>::halfPi / 2.0;
    const auto isSteep = radians > quarterTurn;
    const auto angle = isSteep ? juce::MathConstants<double>::halfPi - (double) radians : (double) radians;
    const auto z = angle * angle;
    const auto numerator = angle * (135135.0 + z * (-17325.0 + z * (378.0 - z)));
    const auto denominator = 135135.0 + z * (-62370.0 + z * (3150.0 - 28.0 * z));
    return isSteep ? Tangent { denominator, numerator } : Tangent { numerator, denominator };
}

/** The Catmull-Rom curve between `from` (t = 0) and `to` (t = 1). */
constexpr float catmullRom (float before, float from, float to, float after, float t) noexcept
{
    const float slope = 0.5f * (to - before);
    const float bend = before - 2.5f * from + 2.0f * to - 0.5f * after;
    const float twist = 0.5f * (after - before) + 1.5f * (from - to);
    return from + t * (slope + t * (bend + t * twist));
}

/** Reads one period of a wave, which must not be empty, at any position in samples. */
inline float readCycle (std::span<const float> cycle, double position) noexcept
{
    const auto length = static_cast<int> (cycle.size());
    const double wrapped = wrapPosition (position, length);
    const auto index = static_cast<int> (wrapped);
    const auto at = [&] (int offset) { return cycle[static_cast<size_t> (wrapIndex (index + offset, length))]; };

    return catmullRom (at (-1), at (0), at (1), at (2), static_cast<float> (wrapped - index));
}

/** Reads a stack of band-limited tables, each an octave duller than the one before, for a player that moves
    `increment` table samples per output sample. readLevel (int level) gives the value of one table.
*/
template <typename ReadLevel>
float readBandLimited (int numLevels, float increment, ReadLevel&& readLevel)
{
    if (! (increment > 1.0f))
        return readLevel (0);

    const float position = std::min (std::log2 (increment), static_cast<float> (numLevels));
    const auto level = static_cast<int> (position);
    const auto at = [&] (int offset) { return readLevel (std::clamp (level + offset, 0, numLevels - 1)); };

    return catmullRom (at (-1), at (0), at (1), at (2), position - static_cast<float> (level));
}

} // namespace spinroll
