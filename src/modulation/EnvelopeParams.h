#pragma once

#include "core/params/MidiParam.h"

/** The parameters that the envelope and the envelope follower have in common. */
namespace spinroll::envelopeParams
{
/** A skewed time in milliseconds. Its default is a proportion of its range; it starts at 0.3 of its travel. */
inline ParamSpec time (const char* id, float shortest, float longest, float defaultProportion)
{
    constexpr double skew = 0.3;
    constexpr float startingPosition = 0.3f;
    const auto startingProportion = static_cast<float> (std::pow (startingPosition, 1.0 / skew));

    return { .id = id,
             .start = shortest,
             .end = longest,
             .value = std::lerp (shortest, longest, startingProportion),
             .defaultValue = std::lerp (shortest, longest, defaultProportion),
             .units = "ms",
             .skew = skew };
}

inline ParamSpec attack()
{
    return time ("Attack", 0.1f, 6000.0f, 0.05f);
}

inline ParamSpec release()
{
    auto spec = time ("Release", 1.0f, 5000.0f, 0.3f);
    spec.value = 500.0f;
    return spec;
}

// The slopes start straight, and reset to a bend.
inline constexpr ParamSpec attackSlope { "Attack Slope", -100.0f, 100.0f, 0.0f, -40.0f, "%" };
inline constexpr ParamSpec decaySlope { "Decay Slope", -100.0f, 100.0f, 0.0f, 40.0f, "%" };
inline constexpr ParamSpec releaseSlope { "Release Slope", -100.0f, 100.0f, 0.0f, 40.0f, "%" };
} // namespace spinroll::envelopeParams
