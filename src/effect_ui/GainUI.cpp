/*
 * Shows one 60 pixel knob bound to the gain parameter and centres it at each resize; at 150 by 150
 * its corner lies at (45, 45).
 */
#include "effect_ui/GainUI.h"

#include "effects/tone/GainProcessor.h"

namespace spinroll
{

GainUI::GainUI (GainProcessor& processor) : knob (&processor.param (GainProcessor::gain))
{
    addAndMakeVisible (knob);
    setSize (150, 150);
}

void GainUI::resized()
{
    constexpr int knobSize = 60;
    knob.setBounds (getWidth() / 2 - knobSize / 2, getHeight() / 2 - knobSize / 2, knobSize, knobSize);
}

juce::Component* GainProcessor::createNativeUI()
{
    return new GainUI (*this);
}

} // namespace spinroll
