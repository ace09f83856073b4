/*
 * Sweeps an embedded filter's frequency with an LFO from the effect's own modulator list, and
 * points the aliases of the filter's LFO parameters at that one.
 */
#include "effects/time/FilteringEffect.h"

#include "modulation/WaveGenMod.h"

namespace spinroll
{

WaveGenMod& FilteringEffect::addFixedLfo (MidiParam& swept, float depth)
{
    const auto lfo = getOrCreateModForBase (ModType::lfo, &swept);
    lfo->setFixed (true);
    swept.getParam()->setModScalar (indexOfMod (lfo.get()), depth);
    return static_cast<WaveGenMod&> (*lfo);
}

void FilteringEffect::addFilterParams (AutoFilterProcessor& filter, float lfoDepth)
{
    // Taken before the aliases go in, in the filter's own order, so that first plus one of the
    // filter's indices finds the matching alias.
    const int first = getNumParams();

    for (auto* source : filter.getParams())
    {
        const auto name = "Filter " + source->getName();
        addNamedAlias (name, *source, name);
    }

    auto& lfo = addFixedLfo (param (first + AutoFilterProcessor::freq), lfoDepth);
    param (first + AutoFilterProcessor::lfoFreq).linkToParam (&lfo.getFreqParam(), false);
    param (first + AutoFilterProcessor::lfoAmp).linkToParam (&lfo.getAmpParam(), false);
    param (first + AutoFilterProcessor::lfoWarp).linkToParam (&lfo.getSkewParam(), false);
    param (first + AutoFilterProcessor::lfoPhase).linkToParam (&lfo.getPhaseParam(), false);
}

} // namespace spinroll
