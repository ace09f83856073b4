#include "effect_ui/GaterMachineUI.h"

#include "effects/time/GaterProcessor.h"

namespace spinroll
{
GaterMachineUI::GaterMachineUI (GaterProcessor& processor)
    : EffectEditor (processor), stepEditor (&processor.getSequencer())
{
    setTooltip ("Gater Machine\nA simple Gater effect, used to stutter short portions of the audio");
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);
    addAndMakeVisible (stepEditor);
    setNaturalSize (450, 200);
}

void GaterMachineUI::resized()
{
    constexpr int gap = 5;

    stepEditor.setBounds (0, 0, getWidth(), getHeight() / 2);

    // The knobs are as high as the space below the steps, so they reach a little past the bottom edge.
    const int side = getHeight() - stepEditor.getBottom();
    slider (GaterProcessor::attack).setBounds (0, stepEditor.getBottom() + gap, side, side);
    slider (GaterProcessor::release).setBounds (side, stepEditor.getBottom() + gap, side, side);
}

juce::Component* GaterProcessor::createNativeUI()
{
    return new GaterMachineUI (*this);
}
} // namespace spinroll
