#pragma once

#include <algorithm>
#include <cmath>

/** The level axis of the compressor's graphs, which gives the loud end the most room. A proportion is the distance
    below 0 dB: 0 there, and 1 at the floor.
*/
namespace spinroll::DecibelScale
{
inline constexpr float floorDb = -60.0f;
inline constexpr float power = 1.5f;

/** The floor is negative. A level that is not a number lies on it. */
inline float get_prop_for_db (float decibels, float floor = floorDb) noexcept
{
    return decibels > floor ? std::pow (std::max (decibels / floor, 0.0f), 1.0f / power) : 1.0f;
}

inline float get_dB_for_prop (float proportion) noexcept
{
    return floorDb * std::pow (std::clamp (proportion, 0.0f, 1.0f), power);
}
} // namespace spinroll::DecibelScale
