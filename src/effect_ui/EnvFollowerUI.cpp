/*
 * Stacks the graph over one row of equally wide sliders, whose number is read once at
 * construction, before setting the size runs resized().
 */
#include "effect_ui/EnvFollowerUI.h"

#include "effects/dynamics/EnvFollowerProcessor.h"

namespace spinroll
{
EnvFollowerUI::EnvFollowerUI (EnvFollowerProcessor& processorToShow)
    : EffectEditor (processorToShow), graph (processorToShow), numKnobs ((int) processorToShow.getParams().size())
{
    addAndMakeVisible (graph);
    setNaturalSize (500, 260);
}

void EnvFollowerUI::resized()
{
    const auto half = getHeight() / 2;
    graph.setBounds (0, 0, getWidth(), half);

    // Guards the division below. Its remainder stays free at the right: 7 knobs in 500 pixels get
    // 71 each and leave 3.
    if (numKnobs < 1)
        return;

    const auto knobWidth = getWidth() / numKnobs;

    for (int index = 0; index < numKnobs; ++index)
        slider (index).setBounds (index * knobWidth, half, knobWidth, half);
}

juce::Component* EnvFollowerProcessor::createNativeUI()
{
    return new EnvFollowerUI (*this);
}
} // namespace spinroll
