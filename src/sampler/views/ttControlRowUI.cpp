/*
 * Builds and lays out a small panel whose two buttons link a player to deck 0 or 1, next to a
 * platter and two disabled sliders.
 */
#include "sampler/views/ttControlRowUI.h"

#include "ui/style/Palette.h"

namespace spinroll
{
ttControlRowUI::ttControlRowUI (SamplePlayer& player)
    : ProcessorPanel (&player, "Turntable Link", "Turntable \nLink this item to a turntable and scratch it")
{
    const auto setUpButton = [&] (juce::TextButton& button, const char* text, int deckIndex)
    {
        button.setButtonText (text);
        button.setColour (juce::TextButton::buttonOnColourId, findColour (Palette::panelLight));
        button.setColour (juce::TextButton::textColourOffId, findColour (Palette::text));
        button.setColour (juce::TextButton::textColourOnId, findColour (Palette::background));
        button.setConnectedEdges (juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
        // Holds the player by reference, so the player must outlive this panel. The change message
        // follows the link, so that listeners read the new state.
        button.onClick = [&player, deckIndex]
        {
            player.linkToTurntable (deckIndex);
            player.sendChangeMessage();
        };
    };

    setUpButton (firstDeckButton, "I ", 0);
    setUpButton (secondDeckButton, "II", 1);
    freq.setEnabled (false);
    scratch.setEnabled (false);
    freqSlider.setEnabled (false);
    scratchSlider.setEnabled (false);
    addAll ({ &firstDeckButton, &secondDeckButton, &freqSlider, &scratchSlider, &platter });
    // Comes after the children are added, since setting the size runs resized, which places them.
    setSize (130, 100);
}

void ttControlRowUI::resized()
{
    // At the initial width of 130, the platter takes 65, the columns start at 69 and 97, and each
    // is 28 wide. The lower bound of 0 keeps a very narrow panel from getting negative widths.
    const auto left = getWidth() / 2 + 4, columnWidth = std::max (0, getWidth() / 4 - 4);
    platter.setBounds (0, 0, getWidth() / 2, getHeight());
    freqSlider.setBounds (left, 0, columnWidth, getHeight() / 2);
    scratchSlider.setBounds (freqSlider.getBounds().translated (columnWidth, 0));
    firstDeckButton.setBounds (left, getHeight() - 24, columnWidth, 22);
    secondDeckButton.setBounds (firstDeckButton.getBounds().translated (columnWidth, 0));
}
} // namespace spinroll
