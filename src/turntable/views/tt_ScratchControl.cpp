#include "turntable/views/tt_ScratchControl.h"

#include "turntable/Turntable.h"
#include "ui/style/Palette.h"

namespace spinroll
{
tt_ScratchControl::tt_ScratchControl (Turntable& deckToShow)
    : ProcessorPanel (&deckToShow, "Scratch", "Scratching \nScratching controls - for midi mapping"),
      deck (deckToShow),
      scratchFader (&deck.param (DeckParam::freqTarget)),
      frictionKnob (&deck.param (DeckParam::friction)),
      sensitivityKnob (&deck.param (DeckParam::sensitivity)),
      touchButton (&deck.param (DeckParam::touch))
{
    makeDeckPanel ("Scratch", deck.getIndex());
    scratchFader.setDisplayName ("Scratch");
    touchButton.setColour (juce::TextButton::textColourOnId, findColour (Palette::accent));
    addAll ({ &scratchFader, &touchButton, &frictionKnob, &sensitivityKnob });
    setSize (150, 200);
}

void tt_ScratchControl::resized()
{
    scratchFader.setBounds (0, 0, 20, getHeight());
    frictionKnob.setBoundsRelative (0.3375f, 0.001f, 0.35f, 0.35f);
    sensitivityKnob.setBoundsRelative (0.3375f, 0.4f, 0.35f, 0.35f);
    touchButton.setBoundsRelative (0.2675f, 0.775f, 0.5f, 0.2f);
}

void tt_ScratchControl::mouseDown (const juce::MouseEvent& event)
{
    ProcessorPanel::mouseDown (event);

    if (event.eventComponent == &scratchFader)
        deck.param (DeckParam::touch).setParamValue (1.0f);
}

void tt_ScratchControl::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent == &scratchFader)
        deck.param (DeckParam::touch).setParamValue (0.0f);
}
} // namespace spinroll
