#pragma once

#include <array>

#include "core/params/MidiParam.h"
#include "dsp/FilterBand.h"
#include "support/MelRange.h"

/** What the auto-filter and the equalisers share. */
namespace spinroll::filterTools
{

inline constexpr float butterworthQ = 0.70710678f;
inline constexpr float lowestQ = 0.1f, highestQ = 12.0f;
inline constexpr double tuningRampSeconds = 0.05;

/** The rate that a load sets a band's glide for, whatever the running rate. */
inline constexpr float loadedGlideRate = 44100.0f;

inline bool usesGain (FilterType type) noexcept
{
    return type >= FilterType::lowShelf;
}

/** A stored number as a type, or the fallback when no type has it. */
inline FilterType toFilterType (int number, FilterType fallback) noexcept
{
    return number >= (int) FilterType::lowPass && number <= (int) FilterType::peak ? (FilterType) number : fallback;
}

/** Where the parameters of a band would tune it. */
inline FilterBand::Tuning readTuning (const FilterBand& band) noexcept
{
    return { .freq = band.getFreqParam()->getParamValue(),
             .gain = std::clamp (juce::Decibels::decibelsToGain (band.getGainParam()->getParamValue()), 0.001f, 100.0f),
             .q = std::clamp (band.getQParam()->getParamValue(), 0.01f, 20.0f) };
}

/** Loads a band's Q again once the scene has set its range, since the range from before may have cut it short. */
inline void reloadQ (const FilterBand& band, const juce::ValueTree& scene)
{
    if (auto& q = *band.getQParam(); scene.getChildWithName (q.getId()).isValid())
    {
        q.loadScene (scene);
        q.getParam()->resetToMaxRange();
    }
}

/** The upper ends of N equal steps of the mel range, in hertz, worked out once. The audio thread may read them. */
template <size_t N>
const std::array<double, N>& melStepArray()
{
    static const auto steps = []
    {
        std::array<double, N> frequencies {};

        for (size_t step = 0; step < N; ++step)
            frequencies[step] = convertSpectrumFullRange_Mel ((float) (step + 1) / (float) N);

        return frequencies;
    }();

    return steps;
}

/** The upper ends of so many equal steps of the mel range, in hertz. */
inline std::vector<double> melSteps (int count)
{
    std::vector<double> frequencies;

    for (int step = 1; step <= count; ++step)
        frequencies.push_back (convertSpectrumFullRange_Mel ((float) step / (float) count));

    return frequencies;
}

} // namespace spinroll::filterTools
