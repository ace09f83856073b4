/*
 * Turns a spectrum into mel band levels, one band at a time. Each band gets a triangle in hertz
 * that spans its neighbours' centres, the bins under it are summed by weight, and the sums become
 * a level and, on request, a phase. Nothing is kept between calls.
 */
#include "dsp/MelFilterBank.h"

#include "support/MelRange.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <optional>

namespace spinroll
{

namespace
{
constexpr float smallestWeightSum = 0.0001f;
constexpr float smallestLevel = 1.0e-10f;

/** In hertz. */
struct Triangle
{
    // The two slopes may differ in width: with edges at 100 and 400 and the centre at 200, both
    // 150 and 300 Hz weigh 0.5. A slope without width weighs 0 instead of dividing by 0.
    float weightAt (float hertz) const noexcept
    {
        const float width = hertz <= centre ? centre - lower : upper - centre;
        return width > 0.0f ? std::max (1.0f - std::abs (hertz - centre) / width, 0.0f) : 0.0f;
    }

    float lower = 0.0f, centre = 0.0f, upper = 0.0f;
};

// The level ends up as a mean, while the complex sum stays undivided, as only its angle is used.
struct Band
{
    float level = 0.0f;
    std::complex<float> weightedSum;
};

/** The outermost bands mirror their inner edge. */
Triangle triangleFor (int band, int numBands) noexcept
{
    const auto hertzAt = [numBands] (int index)
    { return convertSpectrumFullRange_Mel (static_cast<float> (index) / static_cast<float> (numBands)); };

    const float centre = hertzAt (band);
    const float next = hertzAt (band + 1);
    // Can fall below 0 Hz for the first band; measureBand() starts at bin 0 in that case.
    const float lower = band > 0 ? hertzAt (band - 1) : 2.0f * centre - next;
    return { lower, centre, band < numBands - 1 ? next : 2.0f * centre - lower };
}

std::optional<Band> measureBand (std::span<const std::complex<float>> bins, float hertzPerBin,
                                 Triangle triangle) noexcept
{
    // Rounding inwards keeps the bins inside the triangle. At 10 Hz per bin, edges of 12 and 18
    // give first 2 and last 1, so no bin. A band wholly above the last bin still returns a value,
    // with level 0.
    const auto first = static_cast<int> (std::ceil (triangle.lower / hertzPerBin));
    const auto last = static_cast<int> (std::floor (triangle.upper / hertzPerBin));

    if (last < first)
        return std::nullopt;

    Band band;
    float weightSum = 0.0f;

    for (int bin = std::max (first, 0); bin <= last && bin < std::ssize (bins); ++bin)
    {
        const auto value = bins[static_cast<size_t> (bin)];
        const float weight = triangle.weightAt (hertzPerBin * static_cast<float> (bin));
        band.level += weight * std::abs (value);
        band.weightedSum += weight * value;
        weightSum += weight;
    }

    if (weightSum > smallestWeightSum)
        band.level /= weightSum;

    return band;
}
} // namespace

void buildMelSpec (std::span<const std::complex<float>> spectrum, std::span<float> levels, float sampleRate,
                   bool logScale, std::span<float> phases) noexcept
{
    // Filled in first, so that an early return and a skipped band both leave the marker.
    std::ranges::fill (levels, emptyMelBand);

    if (spectrum.empty() || ! (sampleRate > 0.0f))
        return;

    const juce::ScopedNoDenormals noDenormals;
    const auto bins = spectrum.first (spectrum.size() / 2);
    // Divides by the full transform length, not by the half that is read: 48000 Hz over 1024
    // points is 46.875 Hz per bin.
    const float hertzPerBin = sampleRate / static_cast<float> (spectrum.size());

    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto band =
            measureBand (bins, hertzPerBin, triangleFor (static_cast<int> (i), static_cast<int> (levels.size())));

        if (! band.has_value())
            continue;

        levels[i] = logScale ? std::log10 (std::max (band->level, smallestLevel)) : band->level;

        if (i < phases.size())
            phases[i] = std::arg (band->weightedSum);
    }
}

} // namespace spinroll
