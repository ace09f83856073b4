/*
 * Looks up LFO waves by modulator index or by driven parameter, and wraps a wave in a graph linked
 * to the processor, with findLfoWave doing the type check for both lookups.
 */
#include "effect_ui/graphs/LfoGraphs.h"

#include "core/InternalPlugin.h"
#include "modulation/WaveGenMod.h"
#include "modulation/views/WaveGeneratorGraph.h"

namespace spinroll
{

std::shared_ptr<WaveGenerator> findLfoWave (const InternalPlugin& processor, int modIndex)
{
    if (const auto modulator = processor.getMod (modIndex))
        if (const auto* lfo = dynamic_cast<const WaveGenMod*> (modulator.get()))
            return lfo->getWaveGenerator();

    return {};
}

std::shared_ptr<WaveGenerator> findLfoWaveFor (const InternalPlugin& processor, const MidiParam& driven)
{
    // The lowest index wins. A modulator of another kind on the same parameter yields null from
    // findLfoWave, so the search goes on past it.
    for (int index = 0; index < processor.getNumMods(); ++index)
        if (const auto modulator = processor.getMod (index))
            if (const auto* base = modulator->getBaseParam(); base != nullptr && base->getParam() == driven.getParam())
                if (auto wave = findLfoWave (processor, index))
                    return wave;

    return {};
}

std::unique_ptr<WaveGeneratorGraph> makeLfoGraph (std::shared_ptr<WaveGenerator> wave, InternalPlugin& processor,
                                                  int rateIndex, int amountIndex)
{
    auto graph = std::make_unique<WaveGeneratorGraph> (std::move (wave));
    // The handle is linked before the refresh, so the first picture is made with rate and amount
    // in place.
    graph->linkXY (&processor, rateIndex, amountIndex);
    graph->refreshUI();
    return graph;
}

} // namespace spinroll
