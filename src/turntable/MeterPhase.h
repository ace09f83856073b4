#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{
/** The beats of the measure that a phase counts: the numerator within 2 to 20, or 2 without a time signature. */
inline int countBeatsOfPhase (int numeratorOr0) noexcept
{
    return juce::jlimit (2, 20, numeratorOr0);
}

/** How far the host is through its measure, from 0 up to but not including 1. */
inline double CalculateMeterPercentage (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    if (! position.hasValue() || position->getBpm() == 0.0)
        return 0.0;

    const auto signature = position->getTimeSignature();
    const double beats = countBeatsOfPhase (signature.hasValue() ? signature->numerator : 0);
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
