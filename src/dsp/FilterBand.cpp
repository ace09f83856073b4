#include "dsp/FilterBand.h"

#include "support/MelRange.h"

#include <juce_dsp/juce_dsp.h>

#include <optional>

namespace spinroll
{

namespace
{
using Designer = juce::dsp::IIR::ArrayCoefficients<double>;

constexpr float initialSampleRate = 44100.0f;
constexpr float glidesPerSecond = 100.0f;
constexpr double highestShareOfSampleRate = 0.49;

/** The shelf and peak designs divide by the gain's root. */
constexpr double lowestGain = 1.0e-5;

std::optional<std::array<double, 6>> designSection (FilterType type, double rate, double hertz, double q, double gain)
{
    switch (type)
    {
        case FilterType::lowPass: return Designer::makeLowPass (rate, hertz, q);
        case FilterType::highPass: return Designer::makeHighPass (rate, hertz, q);
        case FilterType::bandPass: return Designer::makeBandPass (rate, hertz, q);
        case FilterType::notch: return Designer::makeNotch (rate, hertz, q);
        case FilterType::lowShelf: return Designer::makeLowShelf (rate, hertz, q, gain);
        case FilterType::highShelf: return Designer::makeHighShelf (rate, hertz, q, gain);
        case FilterType::bell:
        case FilterType::peak: return Designer::makePeakFilter (rate, hertz, q, gain);
    }

    return std::nullopt;
}
} // namespace

FilterBand::FilterBand()
{
    reset (initialSampleRate);
}

FilterBand::~FilterBand() = default;

void FilterBand::reset (float sampleRate) noexcept
{
    const juce::ScopedLock guard (lock);
    design.glideSamples = static_cast<int> (sampleRate / glidesPerSecond);
}

void FilterBand::setOrder (int newOrder) noexcept
{
    order = std::clamp (newOrder, 1, maxOrder);
}

void FilterBand::rebuildFilterCascades (float sampleRate, float freqHz, float newQ, float newGain) noexcept
{
    if (sampleRate <= 0.0f)
        return;

    const juce::ScopedLock guard (lock);
    freq.setCurrentAndTargetValue (freqHz);
    gain.setCurrentAndTargetValue (newGain);
    q.setCurrentAndTargetValue (newQ);
    redesign (sampleRate);
    inUse = true;
    active = true;
}

void FilterBand::redesign (double sampleRate) noexcept
{
    const juce::ScopedLock guard (lock);
    const auto tuning = getTuning();

    if (! (sampleRate > 0.0 && tuning.freq > 0.0f && tuning.q > 0.0f && std::isfinite (tuning.q + tuning.gain)))
        return;

    const double hertz = std::min<double> (std::clamp (tuning.freq, melRangeMinHz, melRangeMaxHz),
                                           highestShareOfSampleRate * sampleRate);
    const double stageGain = std::pow (std::max<double> (tuning.gain, lowestGain), 1.0 / order);

    if (const auto section = designSection (filterType, sampleRate, hertz, tuning.q, stageGain))
    {
        design.section = BiquadCascade::Section::normalised (*section);
        design.allPass = BiquadCascade::Section::normalised (Designer::makeAllPass (sampleRate, hertz, tuning.q));
        responseDirty = true;
    }
}

void FilterBand::setTuningRampLength (int numSamples) noexcept
{
    const juce::ScopedLock guard (lock);

    for (auto* ramp : { &freq, &gain, &q })
        ramp->reset (numSamples);
}

void FilterBand::setTuningTarget (Tuning target) noexcept
{
    const juce::ScopedLock guard (lock);
    freq.setTargetValue (target.freq);
    gain.setTargetValue (target.gain);
    q.setTargetValue (target.q);
}

void FilterBand::advanceTuning (int numSamples) noexcept
{
    const juce::ScopedLock guard (lock);

    for (auto* ramp : { &freq, &gain, &q })
        ramp->skip (numSamples);
}

FilterBand::Tuning FilterBand::getTuning() const noexcept
{
    const juce::ScopedLock guard (lock);
    return { freq.getCurrentValue(), gain.getCurrentValue(), q.getCurrentValue() };
}

bool FilterBand::paramHasChanged() const noexcept
{
    const juce::ScopedLock guard (lock);
    return freq.isSmoothing() || gain.isSmoothing() || q.isSmoothing();
}

FilterBand::Design FilterBand::getDesign() const noexcept
{
    const juce::ScopedLock guard (lock);
    return design;
}

void FilterBand::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! isFiltering())
        return;

    const auto newest = getDesign();
    filters.glideTo (newest.section, newest.glideSamples);
    filters.process (buffer, order, { processLeft, processRight });
}

void FilterBand::process_phaseOnly (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto newest = getDesign();
    allPassFilters.glideTo (newest.allPass, newest.glideSamples);
    allPassFilters.process (buffer, order, { processLeft, processRight });
}

double FilterBand::getMagnitudeForFrequency (double hertz, double sampleRate) const noexcept
{
    return std::pow (getDesign().section.getMagnitudeForFrequency (hertz, sampleRate), getOrder());
}

void FilterBand::refreshResponse (std::span<const double> frequencies, double sampleRate)
{
    // Cleared first, so that a design made meanwhile is not missed.
    responseDirty = false;

    const auto section = getDesign().section;
    response.clearQuick();

    for (const double hertz : frequencies)
        response.add (std::pow (section.getMagnitudeForFrequency (hertz, sampleRate), getOrder()));
}

} // namespace spinroll
