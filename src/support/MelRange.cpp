/*
 * Converts between hertz and a control's position by way of the mel scale, bent by a power. The
 * two conversions undo each other only while they share the range's ends and centringPower, and
 * that power is worked out from the ends, so new ends need a new value.
 */
#include "support/MelRange.h"

#include <algorithm>
#include <cmath>

namespace spinroll
{

namespace
{
constexpr double melScale = 2595.0;
constexpr double melCornerHz = 700.0;

/** ln 0.5 / ln (where 800 Hz lies between the ends on the plain mel scale). */
constexpr double centringPower = 0.45577088;

double hertzToMel (double hertz) noexcept
{
    return melScale * std::log10 (1.0 + hertz / melCornerHz);
}

double melToHertz (double mel) noexcept
{
    return melCornerHz * (std::pow (10.0, mel / melScale) - 1.0);
}
} // namespace

float convertSpectrumFullRange_Mel (float proportion) noexcept
{
    // Half travel gives 0.5 to the power 2.194, about 0.2185; between 31.7 and 3816.9 mel that is
    // 858.9 mel, or 800 Hz. Clamped first, since a negative base would give NaN.
    const double bent = std::pow (std::clamp (static_cast<double> (proportion), 0.0, 1.0), 1.0 / centringPower);
    return static_cast<float> (melToHertz (std::lerp (hertzToMel (melRangeMinHz), hertzToMel (melRangeMaxHz), bent)));
}

float convertSpectrumNormalized_Mel (float hertz) noexcept
{
    const double mel = hertzToMel (std::clamp (hertz, melRangeMinHz, melRangeMaxHz));
    const double bent = juce::jmap (mel, hertzToMel (melRangeMinHz), hertzToMel (melRangeMaxHz), 0.0, 1.0);
    return static_cast<float> (std::pow (std::clamp (bent, 0.0, 1.0), centringPower));
}

const juce::NormalisableRange<float>& getMelRange()
{
    // The lambdas ignore the start and end that JUCE passes in, as the conversions have the same
    // ends built in.
    static const juce::NormalisableRange<float> range { melRangeMinHz, melRangeMaxHz,
                                                        [] (float, float, float proportion)
                                                        { return convertSpectrumFullRange_Mel (proportion); },
                                                        [] (float, float, float hertz)
                                                        { return convertSpectrumNormalized_Mel (hertz); } };

    return range;
}

} // namespace spinroll
