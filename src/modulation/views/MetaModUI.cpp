/*
 * Shows a meta modulator's one parameter as a rotary knob of 60 pixels, which each resize puts
 * back in the middle of the editor.
 */
#include "modulation/views/MetaModUI.h"

namespace spinroll
{
MetaModUI::MetaModUI (MetaMod* meta) : AutoModUI (meta), knob (&meta->getMetaParam())
{
    knob.setForceRotary (true);
    addKnob (knob);
    setSize (400, 400);
}

void MetaModUI::resized()
{
    constexpr int knobSize = 60;
    knob.setBounds (getLocalBounds().withSizeKeepingCentre (knobSize, knobSize));
}

std::unique_ptr<juce::Component> MetaMod::getEditor()
{
    return std::make_unique<MetaModUI> (this);
}
} // namespace spinroll
