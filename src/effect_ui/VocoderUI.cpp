/*
 * Places three knobs of 80 by 80 pixels at fixed positions that do not depend on the editor's
 * size, so a smaller window cuts them off rather than shrinking them.
 */
#include "effect_ui/VocoderUI.h"

#include "effects/spectral/Vocoder.h"

namespace spinroll
{

VocoderUI::VocoderUI (Vocoder& processor) : EffectEditor (processor)
{
    listenTo (processor);
    setNaturalSize (600, 250);
}

void VocoderUI::resized()
{
    constexpr int knobSize = 80;
    slider (Vocoder::dryWet).setBounds (10, 10, knobSize, knobSize);
    slider (Vocoder::pitchShift).setBounds (120, 10, knobSize, knobSize);
    slider (Vocoder::pitchShift2).setBounds (240, 10, knobSize, knobSize);
}

juce::Component* Vocoder::createNativeUI()
{
    return new VocoderUI (*this);
}

} // namespace spinroll
