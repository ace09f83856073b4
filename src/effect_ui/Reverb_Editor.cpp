/*
 * Combines a reverb's knobs with a graph of its filter and one of the LFO on the filter's
 * frequency. The filter's switch is bound to a parameter of the filter, not of the reverb, and
 * refreshUI() reads that same parameter to enable or disable both graphs. resized() derives the
 * left side from the height alone and gives the graphs the width that remains.
 */
#include "effect_ui/Reverb_Editor.h"

#include "effect_ui/graphs/LfoGraphs.h"
#include "effects/time/ReverbProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "support/JuceCompat.h"

namespace spinroll
{
namespace
{
using Param = ReverbProcessor::Param;
constexpr int switchSize = 15;
} // namespace

Reverb_Editor::Reverb_Editor (ReverbProcessor& processor)
    : EffectEditor (processor, processor.getNumParams() - 1),
      reverb (processor),
      filterGraph (processor.getFilter()),
      filterSwitch (&processor.getFilter().param (AutoFilterProcessor::enabledAlias)),
      lfoGraph (makeLfoGraph (findLfoWaveFor (processor, processor.param (Param::filterFreq)), processor,
                              Param::lfoFreq, Param::lfoAmount))
{
    addChildren ({ lfoGraph.get(), &filterGraph, &filterSwitch });
    listenTo (processor);
    // This runs resized() at once, so it follows the creation of the graphs.
    setSize (800, 400);
}

Reverb_Editor::~Reverb_Editor() = default;

void Reverb_Editor::refreshUI()
{
    const bool filterIsOn = reverb.getFilter().param (AutoFilterProcessor::enabledAlias).getValue() != 0.0f;
    filterGraph.setEnabled (filterIsOn);
    lfoGraph->setEnabled (filterIsOn);
}

void Reverb_Editor::resized()
{
    const int w = getWidth(), h = getHeight();
    // The upper row is shifted by half a knob so that it sits over the gaps of the lower one, and
    // the rows overlap by a tenth. At a height of 200 a knob is 66, and the lower row ends near
    // 125, above the switch at 135.
    const int s = h / 3;
    const auto knob = static_cast<double> (s);
    place (slider (Param::dryWet), s / 2, 0, knob, knob);
    place (slider (Param::size), s / 2 + s, 0, knob, knob);
    place (slider (Param::width), 0, 0.9 * s, knob, knob);
    place (slider (Param::damping), s, 0.9 * s, knob, knob);
    place (slider (Param::preDelay), 2 * s, 0.9 * s, knob, knob);

    const int t = h / 4, y = h - t;
    const std::array filterKnobs { Param::filterFreq, Param::filterRes, Param::lfoFreq, Param::lfoAmount };

    for (int i = 0; i < static_cast<int> (filterKnobs.size()); ++i)
        slider (filterKnobs[static_cast<size_t> (i)]).setBounds (i * t, y, t, t);

    const int threeQuarters = 3 * h / 4;
    filterSwitch.setBounds (0, threeQuarters - switchSize, switchSize, switchSize);

    // At 400 by 200 the graphs start at 202, just clear of the four filter knobs, which end at
    // 200.
    const int x0 = slider (Param::preDelay).getRight() + 4;
    filterGraph.setBounds (x0, 0, juce::jmax (0, w - x0), threeQuarters);
    lfoGraph->setBounds (x0, filterGraph.getBottom(), juce::jmax (0, w - x0), h / 4);
}

void Reverb_Editor::paint (juce::Graphics& g)
{
    refreshColors();
    // The strip runs from the switch to 2 pixels before the graph. The maximum keeps its width
    // from turning negative before the graph has been placed.
    const auto strip = filterSwitch.getBounds().withRight (juce::jmax (filterSwitch.getX(), filterGraph.getX() - 2));
    g.setColour (findColour (Palette::panelLight).withAlpha (0.25f));
    g.fillRect (strip);
    g.setColour (findColour (Palette::text).withAlpha (0.66f));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    g.drawText ("Filter", strip, juce::Justification::centred, true);
}

juce::Component* ReverbProcessor::createNativeUI()
{
    auto* editor = new Reverb_Editor (*this);
    // Replaces the constructor's larger size and lays the editor out again.
    editor->setSize (400, 200);
    return editor;
}

} // namespace spinroll
