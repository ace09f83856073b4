#pragma once

#include "effects/dynamics/LevelHistory.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The level scale of the dynamics graphs, which gives the loud end more room. */
namespace spinroll::dynamicsScale
{
inline constexpr float floorDb = LevelHistory::floorDb;
inline constexpr float exponent = 1.5f;

/** How far down the scale a level lies: 0 at 0 dB and above, 1 at the floor and below. */
inline float getDepthOf (float decibels) noexcept
{
    return std::pow (std::clamp (decibels / floorDb, 0.0f, 1.0f), 1.0f / exponent);
}

inline float getDecibelsAt (float depth) noexcept
{
    return floorDb * std::pow (std::clamp (depth, 0.0f, 1.0f), exponent);
}

/** Where an input and an output level meet on a view of a transfer curve. */
inline juce::Point<float> getPointOf (float inputDb, float outputDb, const juce::Component& view) noexcept
{
    return { (1.0f - getDepthOf (inputDb)) * (float) view.getWidth(),
             getDepthOf (outputDb) * (float) view.getHeight() };
}

struct GridLine
{
    float decibelsDown, alpha;
};

inline constexpr GridLine gridLines[] { { 0.0f, 0.2f },  { 1.0f, 0.2f },  { 3.0f, 0.2f },  { 6.0f, 0.2f },
                                        { 9.0f, 0.1f },  { 12.0f, 0.2f }, { 18.0f, 0.1f }, { 24.0f, 0.2f },
                                        { 36.0f, 0.1f }, { 48.0f, 0.2f }, { 60.0f, 0.1f } };

inline constexpr int labelledLevels[] { 0, 1, 3, 6, 12, 24, 48, 60 };

/** In the present colour, across a view but for a small margin. */
void paintGridLine (juce::Graphics& g, const juce::Component& view, float y);

/** The level grid, with `getY` from decibels to pixels. */
void paintLevelGrid (juce::Graphics& g, const juce::Component& view, const std::function<float (float)>& getY);

/** A soft glow below the diagonal on which the output equals the input. */
void paintUnityGlow (juce::Graphics& g, const juce::Component& view, float alpha);
} // namespace spinroll::dynamicsScale
