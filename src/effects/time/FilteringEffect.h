#pragma once

#include "effects/tone/AutoFilterProcessor.h"
#include "modulation/AutoMod.h"

namespace spinroll
{

class WaveGenMod;

/** The base of the effects that embed an auto-filter and sweep it with a fixed LFO in their own modulator list. */
class FilteringEffect : public InternalEffect
{
public:
    using InternalEffect::InternalEffect;

protected:
    /** Adds a fixed LFO that drives the parameter at this depth. The list keeps it alive. */
    WaveGenMod& addFixedLfo (MidiParam& swept, float depth);

    /** Adds an alias of each of the filter's parameters, with "Filter " before its name, and a fixed LFO on the
        frequency. The aliases of the filter's own LFO lead to that one instead.
    */
    void addFilterParams (AutoFilterProcessor& filter, float lfoDepth);
};

} // namespace spinroll
