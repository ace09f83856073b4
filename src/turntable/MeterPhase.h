#pragma once

#include "core/CustomPlayHead.h"

namespace spinroll
{
/** How far the host is through its measure, from 0 up to but not including 1. */
inline double CalculateMeterPercentage (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    if (! position.hasValue() || position->getBpm() == 0.0)
        return 0.0;

    const auto signature = position->getTimeSignature();
    const double beats = CustomPlayHead::countBeatsOfPhase (signature.hasValue() ? signature->numerator : 0);
    const auto phase = std::fmod (position->getPpqPosition().orFallback (0.0), beats) / beats;
    return phase > 0.0 && phase < 1.0 ? phase : 0.0;
}

/** Folds a position into a circle, from 0 up to but not including its length. A circle of no length changes nothing. */
inline double wrapPosition (double position, double length) noexcept
{
    if (length <= 0.0)
        return position;

    const auto folded = position - length * std::floor (position / length);
    return folded >= 0.0 && folded < length ? folded : 0.0;
}
} // namespace spinroll
