#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class LfoEffect;
class WaveGeneratorGraph;

/** What the editors of the LFO effects share: a knob for each parameter and a graph of the effect's LFO, whose handle
    sets the effect's rate across and its depth upwards, with the wave's selector under the mouse.
*/
class LfoEffectUI : public EffectEditor
{
public:
    ~LfoEffectUI() override;

protected:
    /** Links the graph's handle to the effect's parameters at these indices. */
    LfoEffectUI (LfoEffect& effect, int rateIndex, int depthIndex);

    WaveGeneratorGraph& getGraph() const noexcept { return *graph; }

    /** The graph over the top half, and these knobs side by side in equal widths under it. */
    void placeGraphOverKnobs (std::initializer_list<int> knobIndices);

private:
    std::unique_ptr<WaveGeneratorGraph> graph;
};

} // namespace spinroll
