#include "dsp/FrameStats.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>

namespace spinroll
{

namespace
{
double ratioOrZero (double numerator, double denominator) noexcept
{
    return denominator != 0.0 ? numerator / denominator : 0.0;
}

float toDecibels (double gain) noexcept
{
    return juce::Decibels::gainToDecibels (static_cast<float> (gain), FrameStats::floorDb);
}

/** Running sums, in double precision so that long arrays lose nothing. */
struct Moments
{
    Moments() = default;

    explicit Moments (std::span<const float> values) noexcept
    {
        for (const float value : values)
            add (value);
    }

    void add (double value) noexcept
    {
        count += 1.0;
        sum += value;
        energy += value * value;
    }

    double getMean() const noexcept { return ratioOrZero (sum, count); }
    double getVariance() const noexcept { return std::max (ratioOrZero (energy - sum * getMean(), count), 0.0); }
    float getLevelDb() const noexcept { return toDecibels (ratioOrZero (2.0 * std::sqrt (energy), count)); }

    void storeIn (FrameStats& stats) const noexcept
    {
        stats.sum = static_cast<float> (sum);
        stats.energy = static_cast<float> (energy);
        stats.norm = std::sqrt (stats.energy);
        stats.variance = static_cast<float> (getVariance());
        stats.stdDev = std::sqrt (stats.variance);
    }

    double count = 0.0, sum = 0.0, energy = 0.0;
};

/** The sum of term (index, value) over an array. */
template <typename Term>
double sumOver (std::span<const float> values, Term&& term) noexcept
{
    double total = 0.0;

    for (size_t i = 0; i < values.size(); ++i)
        total += term (static_cast<double> (i), static_cast<double> (values[i]));

    return total;
}

/** The weighted mean index, and the weighted mean distance from it. */
template <typename Weight>
std::pair<float, float> findCentre (std::span<const float> values, Weight&& weight) noexcept
{
    const double total = sumOver (values, [&] (double, double x) { return weight (x); });
    const double centre = ratioOrZero (sumOver (values, [&] (double i, double x) { return i * weight (x); }), total);
    const double distance = sumOver (values, [&] (double i, double x) { return std::abs (centre - i) * weight (x); });
    return { static_cast<float> (centre), static_cast<float> (ratioOrZero (distance, total)) };
}

void storeExtremes (std::span<const float> values, FrameStats& stats) noexcept
{
    const auto describe = [values] (auto found) {
        return values.empty() ? std::pair (0.0f, -1.0f)
                              : std::pair (*found, static_cast<float> (found - values.begin()));
    };

    std::tie (stats.maximum, stats.maxIndex) = describe (std::ranges::max_element (values));
    std::tie (stats.minimum, stats.minIndex) = describe (std::ranges::min_element (values));
}

void storeCentres (std::span<const float> values, FrameStats& stats) noexcept
{
    std::tie (stats.centroid, stats.spread) = findCentre (values, [] (double x) { return std::abs (x); });
    std::tie (stats.energyCentroid, stats.energySpread) = findCentre (values, [] (double x) { return x * x; });

    Moments centre;

    for (size_t i = 0; i < values.size(); ++i)
        if (std::abs (static_cast<float> (i) - stats.centroid) <= stats.spread)
            centre.add (values[i]);

    stats.centreSum = static_cast<float> (centre.sum);
    stats.centreEnergy = static_cast<float> (centre.energy);
}

float measureFlatnessDb (std::span<const float> values, const Moments& moments) noexcept
{
    const double meanLog = sumOver (values, [] (double, double x) { return std::log (x * x); }) / moments.count;
    return toDecibels (std::exp (meanLog) * moments.count / moments.energy);
}

/** The bins at which the running sum of magnitudes reaches each quarter of the norm; one bin serves one at most. */
std::array<size_t, 4> findQuartileBins (std::span<const std::complex<float>> spectrum, double norm) noexcept
{
    std::array<size_t, 4> bins {};
    double runningSum = 0.0;

    for (size_t bin = 0; bin < spectrum.size() && bins.back() == 0; ++bin)
    {
        runningSum += std::abs (spectrum[bin]);
        const auto unset = std::ranges::find (bins, size_t {});

        if (runningSum >= norm * static_cast<double> (unset - bins.begin() + 1) / static_cast<double> (bins.size()))
            *unset = bin;
    }

    return bins;
}
} // namespace

void FrameStats::refreshStats (std::span<const float> values) noexcept
{
    const Moments moments (values);
    moments.storeIn (*this);
    storeExtremes (values, *this);
    storeCentres (values, *this);

    Moments positiveParts;

    for (const float value : values)
        positiveParts.add (std::max (value, 0.0f));

    levelDb = moments.getLevelDb();
    positiveLevelDb = positiveParts.getLevelDb();
    flatnessDb = spread > 0.0f && energy > 0.0f ? measureFlatnessDb (values, moments) : floorDb;

    const double deviations =
        sumOver (values, [mean = moments.getMean()] (double, double x) { return std::abs (x - mean); });
    meanAbsDeviation = values.empty() ? std::numeric_limits<float>::quiet_NaN()
                                      : static_cast<float> (ratioOrZero (deviations, stdDev) / moments.count);
}

void FrameStats::refreshSpectrumStats (std::span<const std::complex<float>> spectrum) noexcept
{
    Moments moments;
    maximum = maxIndex = 0.0f;

    for (size_t bin = 0; bin < spectrum.size() / 2; ++bin)
    {
        const float magnitude = std::abs (spectrum[bin]);
        moments.add (magnitude);

        if (magnitude > maximum)
        {
            maximum = magnitude;
            maxIndex = static_cast<float> (bin);
        }
    }

    moments.storeIn (*this);

    [[maybe_unused]] const auto [quarter, half, threeQuarters, whole] = findQuartileBins (spectrum, norm);
    centroid = static_cast<float> (half);
    spread = 0.25f * static_cast<float> (whole);
}

void FrameStats::refreshTimeStats (std::span<const float> samples) noexcept
{
    const Moments moments (samples);
    timeSum = static_cast<float> (moments.sum);
    timeEnergy = static_cast<float> (moments.energy);
    timeStdDev = static_cast<float> (std::sqrt (moments.getVariance()));
}

} // namespace spinroll
