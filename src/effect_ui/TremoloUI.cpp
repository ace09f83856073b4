/*
 * Arranges the tremolo's four bars around the LFO graph that the base class provides.
 */
#include "effect_ui/TremoloUI.h"

#include "effects/modulated/TremoloProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"

namespace spinroll
{
namespace
{
using Param = TremoloProcessor::Param;
constexpr int barThickness = 20;
} // namespace

TremoloUI::TremoloUI (TremoloProcessor& processor) : LfoEffectUI (processor, Param::freq, Param::depth)
{
    setWantsKeyboardFocus (false);
    setNaturalSize (450, 200);
}

void TremoloUI::resized()
{
    const int w = getWidth(), h = getHeight();
    // At 450 wide each half is 200, so skew spans 20 to 220 and the mix 250 to 450.
    const int halfBar = juce::jmax (0, w / 2 - 25);
    slider (Param::skew).setBounds (20, 0, halfBar, barThickness);
    slider (Param::dryWet).setBounds (w / 2 + 25, 0, halfBar, barThickness);
    slider (Param::depth).setBounds (0, 25, barThickness, juce::jmax (0, h - 45));

    // The depth bar has to be placed first, as the graph starts at its right edge. The rate bar
    // then takes its place and width from the graph; at 200 high it fills 180 to 200.
    const int left = slider (Param::depth).getRight();
    auto& graph = getGraph();
    graph.setBounds (left, 25, juce::jmax (0, w - left - 5), juce::jmax (0, h - 45));
    slider (Param::freq).setBounds (left, graph.getBottom(), graph.getWidth(), barThickness);
}

juce::Component* TremoloProcessor::createNativeUI()
{
    return new TremoloUI (*this);
}

} // namespace spinroll
