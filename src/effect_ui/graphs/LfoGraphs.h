#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace spinroll
{
class InternalPlugin;
class MidiParam;
class WaveGenerator;
class WaveGeneratorGraph;

/** The wave of the processor's modulator at this index; null when there is none there or it is no LFO. */
std::shared_ptr<WaveGenerator> findLfoWave (const InternalPlugin& processor, int modIndex);

/** The wave of the processor's LFO that drives this parameter or one that shares its value; null when there is none.
    It never makes one, so an editor that looks leaves the processor as it was. */
std::shared_ptr<WaveGenerator> findLfoWaveFor (const InternalPlugin& processor, const MidiParam& driven);

/** A graph of the wave, which may be null, with its handle on the processor's rate and amount. Its selector stays
    hidden until the mouse comes over the graph, unless the owner shows it. */
std::unique_ptr<WaveGeneratorGraph> makeLfoGraph (std::shared_ptr<WaveGenerator> wave, InternalPlugin& processor,
                                                  int rateIndex, int amountIndex);

} // namespace spinroll
