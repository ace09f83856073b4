/*
 * Supplies the measure view and hands it to the inherited layout code, which arranges it with the
 * repeater's controls.
 */
#include "effect_ui/GrainUI.h"

#include "effects/time/GrainProcessor.h"

namespace spinroll
{
GrainUI::GrainUI (GrainProcessor& grain)
    : BarRepeaterEditor (grain, grain.getParameters().size()), processor (grain), measureView (grain)
{
    addControls (measureView);

    for (auto* button : { &riaaButton, &aaButton })
    {
        button->setClickingTogglesState (true);
        addAndMakeVisible (button);
    }

    setNaturalSize (naturalWidth, naturalHeight);
}

// Shares only the processor; the new editor starts at its natural size with its own buttons, whose
// toggle states aren't copied.
GrainUI* GrainUI::clone() const
{
    return new GrainUI (processor);
}

void GrainUI::resized()
{
    layOut (measureView, 0);
}

juce::Component* GrainProcessor::createNativeUI()
{
    return new GrainUI (*this);
}
} // namespace spinroll
