/*
 * Snaps values to musical grids and scales. Quantize() takes the clamped size of a value, lets one
 * case of quantizeMagnitude() choose the grid value and puts the sign back. quantizeToScale()
 * searches upwards from a whole semitone. Both use truncate() before casting to int.
 */
#include "core/params/Quantization.h"

namespace spinroll
{
namespace
{
constexpr double smallestLength = 1.0 / 256.0;
constexpr double largestLength = 1.0e6;
constexpr int degreesPerOctave = 12;

double nearestPowerOfTwo (double length)
{
    return length > 0.0 ? std::exp2 (std::round (std::log2 (length))) : 0.0;
}

/** The power of two that a dotted or triplet length is a share of. */
double enclosingPowerOfTwo (double length)
{
    const auto power = nearestPowerOfTwo (length);
    // Keeps length within about 0.55 to 1.1 times the result: 0.7 is nearest to 0.5, but 0.55 <
    // 0.7 moves it to 1.
    return power * 1.1 < length ? 2.0 * power : power;
}

double commonLength (double length)
{
    const auto power = enclosingPowerOfTwo (length);

    // 0.6, 0.7 and 0.9 share the enclosing power 1 and become 2/3, 0.75 and 1.
    const auto result = length <= 0.52 * power   ? (length > 1.0 ? 1.0 / length : length)
                        : length <= 0.68 * power ? power * 2.0 / 3.0
                        : length > 0.8 * power   ? power
                                                 : power * 0.75;

    return result < 1.0 && length > 1.0 ? 1.0 / result : result;
}

std::optional<double> quantizeMagnitude (double length, BeatQuantizations::Beat kind)
{
    using namespace BeatQuantizations;
    const auto whole = (int) Q_Functions::truncate (length);

    switch (kind)
    {
        case dotted: return enclosingPowerOfTwo (length) * 0.75;
        case straight: return nearestPowerOfTwo (length);
        case triplets: return enclosingPowerOfTwo (length) * 2.0 / 3.0;
        case common: return commonLength (length);
        case allInts:
        case nearestInt: return std::round (length);
        // Always moves up, so 3 gives 4 and 4 gives 6; nextEvens leaves 4 at 4.
        case evens: return whole - whole % 2 + 2;
        case nextEvens: return whole - (whole - 1) % 2 + 1;
        case intOrReciprocal:
            return length > 1.0 ? std::round (length) : length > 0.0 ? std::round (1.0 / length) : 0.0;
        case fives: return whole / 5 * 5 + 1;
        case none:
        case magnitude: break;
    }

    return {};
}
} // namespace

double Q_Functions::Quantize (double x, BeatQuantizations::Beat kind) noexcept
{
    // NaN fails the comparison and counts as 0; the upper limit keeps the casts to int in range.
    const auto length = std::abs (x) >= smallestLength ? juce::jmin (std::abs (x), largestLength) : 0.0;

    if (const auto result = quantizeMagnitude (length, kind))
        return x < 0.0 ? -*result : *result;

    return std::abs (x);
}

float Q_Functions::quantizeToScale (float semitones, MusicalScales::Scale scale, int key) noexcept
{
    // A mask with none of the 12 degree bits would keep the loop below running for ever.
    if (scale <= MusicalScales::none || (scale & MusicalScales::chromatic) == 0)
        return semitones;

    auto note = (int) truncate (juce::jlimit (-largestLength, largestLength, (double) semitones));

    // In major with key 0, 61.5 is cut to 61, whose degree 1 is not allowed, and ends at 62.
    while ((scale & (1 << juce::negativeAwareModulo (note - key, degreesPerOctave))) == 0)
        ++note;

    return (float) note;
}

double Q_Functions::truncate (double x) noexcept
{
    const auto nearest = std::round (x);
    // The margin grows with x, as float error does: 2.99995 becomes 3, but 2.9 becomes 2.
    const auto tolerance = 1.0e-4 + 2.0e-6 * std::abs (x);
    return std::abs (x - nearest) < tolerance ? nearest : std::trunc (x);
}

float buttonSnap (float, float, float value)
{
    return value >= 0.5f ? 1.0f : 0.0f;
}

juce::NormalisableRange<float> twoStateRange()
{
    return { 0.0f, 1.0f, nullptr, nullptr, buttonSnap };
}

} // namespace spinroll
