#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cmath>

namespace spinroll
{
/** A quadratic Bezier from 0 to 1 over x from 0 to 1. A control height of 0.5 makes it straight. */
constexpr float bend (float controlHeight, float x) noexcept
{
    return x * x + 2.0f * controlHeight * (x - x * x);
}

/** From 0 up to 1, also for a negative x. */
inline double fractionalPart (double x) noexcept
{
    return x - std::floor (x);
}

/** A stored number, or the fallback when it is missing or not finite. */
inline float toFiniteFloat (const juce::var& stored, float fallback)
{
    const auto value = static_cast<float> (stored);
    return stored.isVoid() || ! std::isfinite (value) ? fallback : value;
}
} // namespace spinroll
