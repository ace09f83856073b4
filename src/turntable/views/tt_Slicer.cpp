#include "turntable/views/tt_Slicer.h"

#include "turntable/Turntable.h"

namespace spinroll
{
tt_Slicer::tt_Slicer (Turntable& deck)
    : ProcessorPanel (&deck, "Slicer", "Slicer \nJump between points in the last measure"),
      stutterSlider (&deck.param (DeckParam::sliceLength)),
      pitchSlider (&deck.param (DeckParam::playSpeed)),
      waveform (deck)
{
    makeDeckPanel ("Slicer", deck.getIndex());
    stutterSlider.setDisplayName ("Stutter");
    pitchSlider.setDisplayName ("Pitch");
    addAll ({ &overlapSlider, &stutterSlider, &pitchSlider, &waveform });

    for (int i = 0; i < DeckParam::numSlices; ++i)
    {
        auto* button = sliceButtons.add (std::make_unique<QM_Button> (&deck.param (DeckParam::firstSlice + i)));
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        addAndMakeVisible (button);
    }

    setSize (350, 200);
}

void tt_Slicer::resized()
{
    constexpr int buttonHeight = 22;
    const auto buttonWidth = getWidth() / DeckParam::numSlices;

    for (int i = 0; i < sliceButtons.size(); ++i)
        sliceButtons[i]->setBounds (i * buttonWidth, 0, buttonWidth, buttonHeight);

    sliceButtons.getLast()->setTopRightPosition (getWidth(), 0);
    waveform.setBounds (0, buttonHeight, getWidth(), 55);

    const auto side = std::max (0, getHeight() - waveform.getBottom());
    stutterSlider.setBounds (0, waveform.getBottom(), side, side);
    pitchSlider.setBounds (side, waveform.getBottom(), side, side);
}
} // namespace spinroll
