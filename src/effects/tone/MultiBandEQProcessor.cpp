/*
 * Divides a signal into four bands at three crossovers and gives each band its own smoothed gain.
 * split() does the work: it moves the crossovers, renews the response if something changed, then
 * filters a fresh copy of the input for each band and adds it to that band's destination.
 * processBlock_internal() is the case in which all the bands share one destination. Filters are
 * designed from the ramps' current values, so the ramps must be set or advanced before
 * rebuildFilters().
 */
#include "effects/tone/MultiBandEQProcessor.h"

#include "effects/tone/FilterTools.h"

namespace spinroll
{
namespace
{
constexpr double gainRampSeconds = 0.01;
// A second-order section with a Q of 0.7071 passes 0.7071 at its cutoff, so two in a row pass 0.5,
// and the two sides of a crossover add up to 1 there.
constexpr int sectionsPerCrossover = 2;
constexpr double crossoverSkew = 0.3;
} // namespace

MultiBandEQProcessor::MultiBandEQProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::multiBandEq)
{
    requestDefaultPreset = false;
    embed ({ &analyser });
    addAlias ({}, mix);

    for (const auto* id : { "Low", "Mid", "Mid Hi", "Hi" })
        addParam ({ id, -80.0f, 6.0f, 0.0f, 0.0f, "dB", 0.0 });

    addParam ({ "Freq Lo", melRangeMinHz, melRangeMaxHz, 200.0f, {}, "Hz", {}, crossoverSkew });
    addParam ({ "Freq Hi", melRangeMinHz, melRangeMaxHz, 8000.0f, {}, "Hz", {}, crossoverSkew });

    // Type and order are set once here; rebuildFilters() changes only the tuning.
    for (auto& band : bands)
    {
        band.lowPass.setFilterType (FilterType::lowPass);
        band.highPass.setFilterType (FilterType::highPass);
        band.lowPass.setOrder (sectionsPerCrossover);
        band.highPass.setOrder (sectionsPerCrossover);
    }

    initParams();
}

MultiBandEQProcessor::~MultiBandEQProcessor()
{
    stopLoadThreads();
}

void MultiBandEQProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    for (auto& band : bands)
        band.gain.reset (sampleRate, gainRampSeconds);

    // Setting the targets before the resets makes both crossovers start at their parameters
    // instead of gliding there, and the filters designed below depend on that.
    lowCrossover.setTargetValue (valueOf (freqLo));
    highCrossover.setTargetValue (valueOf (freqHi));
    lowCrossover.reset (sampleRate, filterTools::tuningRampSeconds);
    highCrossover.reset (sampleRate, filterTools::tuningRampSeconds);
    rebuildFilters();
    refreshReponseCurve();

    bandSignal.prepare (blockSize);
    sum.prepare (blockSize);
    prepareMembers (sampleRate, blockSize);
}

void MultiBandEQProcessor::rebuildFilters() noexcept
{
    const auto lowest = lowCrossover.getCurrentValue(), highest = highCrossover.getCurrentValue();
    // Crossovers at 200 and 8000 Hz put the middle one at about 1265 Hz. The floor of 1 keeps the
    // root above zero if the ramps still hold 0.
    const std::array crossovers { lowest, std::sqrt (std::max (lowest * highest, 1.0f)), highest };

    // Edge 0 tunes the low-pass of band 0 and the high-pass of band 1, and so on up to edge 2.
    // Both sides must get the same frequency, or the bands would gap or overlap.
    for (size_t edge = 0; edge < crossovers.size(); ++edge)
        for (auto* filter : { &bands[edge].lowPass, &bands[edge + 1].highPass })
            filter->rebuildFilterCascades ((float) getSampleRate(), crossovers[edge], filterTools::butterworthQ, 1.0f);
}

bool MultiBandEQProcessor::followCrossovers (int numSamples) noexcept
{
    lowCrossover.setTargetValue (valueOf (freqLo));
    highCrossover.setTargetValue (valueOf (freqHi));

    // Both targets are set before this test, so a move of either crossover is noticed in the same
    // block.
    if (! lowCrossover.isSmoothing() && ! highCrossover.isSmoothing())
        return false;

    // Jumps to the end of the block, for one design per block. At 44.1 kHz the ramp has 2205
    // steps, which blocks of 512 cover in five designs.
    lowCrossover.skip (numSamples);
    highCrossover.skip (numSamples);
    rebuildFilters();
    refreshReponseCurve();
    return true;
}

// The destinations are cleared before the block is read, so none of them may share its samples.
void MultiBandEQProcessor::split (const juce::AudioBuffer<float>& block,
                                  const std::array<WorkBuffer*, numBands>& destinations)
{
    const auto numSamples = block.getNumSamples();
    const auto rebuilt = followCrossovers (numSamples);
    auto gainsChanged = false;

    for (int index = low; auto& band : bands)
    {
        const auto target = gainOf (index++);
        // Compares targets, not the gliding gains, so one turn of a gain renews the curve once.
        // The initial -1 differs from any real gain.
        gainsChanged = gainsChanged || target != band.lastGainTarget;
        band.lastGainTarget = target;
    }

    // A rebuild of the crossovers has brought the response up to date already.
    if (gainsChanged && ! rebuilt)
        refreshReponseCurve();

    // Clearing is a loop of its own because destinations may repeat. Done in the loop below, it
    // would wipe the bands already added.
    for (auto* destination : destinations)
    {
        destination->setLength (numSamples);
        destination->clear();
    }

    for (size_t index = 0; index < bands.size(); ++index)
    {
        auto& band = bands[index];
        // Each band starts from the untouched input, because the filters work in place.
        bandSignal.takeFrom (block);
        band.lowPass.process (bandSignal);
        band.highPass.process (bandSignal);
        band.gain.setTargetValue (gainOf (low + (int) index));
        band.gain.applyGain (bandSignal, numSamples);
        destinations[index]->add (bandSignal);
    }
}

void MultiBandEQProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    split (buffer, { &sum, &sum, &sum, &sum });
    sum.giveTo (buffer);
    analyser.processBlock (buffer, midi);
}

void MultiBandEQProcessor::refreshReponseCurve() noexcept
{
    const auto getMagnitude = [this] (double hertz)
    {
        // A filter that is not in use counts as 1, which covers the outer sides of the lowest and
        // the highest band.
        const auto through = [&] (const FilterBand& filter)
        { return filter.isFiltering() ? filter.getMagnitudeForFrequency (hertz, getWorkingSampleRate()) : 1.0; };

        auto total = 0.0;

        // Adds plain magnitudes, without phase. With all gains at 1, a crossover shows 0.5 + 0.5 =
        // 1.
        for (int index = low; const auto& band : bands)
            total += through (band.lowPass) * through (band.highPass) * gainOf (index++);

        return (float) total;
    };

    std::ranges::transform (filterTools::melStepArray<numResponsePoints>(), response.begin(), getMagnitude);
}

} // namespace spinroll
