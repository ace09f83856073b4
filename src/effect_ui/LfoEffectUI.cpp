/*
 * Builds the LFO graph and adds it as a child, and leaves it to a derived editor to call
 * placeGraphOverKnobs() with the knobs it wants under the graph.
 */
#include "effect_ui/LfoEffectUI.h"

#include "effect_ui/graphs/LfoGraphs.h"
#include "effects/modulated/LfoEffect.h"
#include "modulation/views/WaveGeneratorGraph.h"

namespace spinroll
{

LfoEffectUI::LfoEffectUI (LfoEffect& effect, int rateIndex, int depthIndex)
    : EffectEditor (effect), graph (makeLfoGraph (effect.getLfo().getWaveGenerator(), effect, rateIndex, depthIndex))
{
    for (int index = 0; index < getNumSliders(); ++index)
        slider (index).refreshLabel();

    addAndMakeVisible (*graph);
}

LfoEffectUI::~LfoEffectUI() = default;

void LfoEffectUI::placeGraphOverKnobs (std::initializer_list<int> knobIndices)
{
    const int w = getWidth(), h = getHeight();
    graph->setBounds (0, 0, w, h / 2);

    const int top = static_cast<int> (h / 2 + 4.0), knobHeight = juce::jmax (0, static_cast<int> (h / 2 - 8.0));
    // The list must not be empty, or this divides by zero. Three knobs in 400 pixels get 133 each
    // and leave one pixel free.
    const int knobWidth = w / static_cast<int> (knobIndices.size());
    int x = 0;

    for (const int index : knobIndices)
    {
        slider (index).setBounds (x, top, knobWidth, knobHeight);
        x += knobWidth;
    }
}

} // namespace spinroll
