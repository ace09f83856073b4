/*
 * Ties one sample player to its two parameter buttons and draws them as a single pad. A change
 * message from either parameter lays the pad out again, which shows or hides the clear button as
 * the clip comes and goes.
 */
#include "plugin/SnapshotPad.h"

#include "plugin/SpinrollProcessor.h"
#include "ui/style/Painting.h"

namespace spinroll
{

SpinrollEditor::Snapshot::Snapshot (SpinrollProcessor& processor, int playerIndex)
    : player (processor.getPlayer (playerIndex)),
      snapshotButton (&processor.param (SpinrollProcessor::firstSnapshot + playerIndex)),
      clearButton (&processor.param (SpinrollProcessor::firstClear + playerIndex))
{
    for (auto* button : { &snapshotButton, &clearButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button->getMidiParam()->addChangeListener (this);
        // The buttons lie over the pad, so it listens to them and their children: a press on
        // either one also reaches mouseDown() and focuses the player.
        button->addMouseListener (this, true);
        addAndMakeVisible (button);
    }

    setFrameContent ([this] (FrameContent& frame) { frame.push_back (player.isFocused()); });
}

SpinrollEditor::Snapshot::~Snapshot()
{
    // The parameters belong to the processor and must not keep a pointer to a pad that is gone.
    for (auto* button : { &snapshotButton, &clearButton })
        button->getMidiParam()->removeChangeListener (this);
}

void SpinrollEditor::Snapshot::mouseDown (const juce::MouseEvent&)
{
    player.focus();
}

void SpinrollEditor::Snapshot::paint (juce::Graphics& g)
{
    refreshColors();
    // Passing true counts the child buttons, so the pad lights up as a whole.
    paintAsButton (g, *this, isMouseOver (true), isMouseButtonDown (true), isEnabled());

    if (player.isFocused())
    {
        g.setColour (findColour (Palette::accent));
        g.drawRoundedRectangle (getLocalBounds().toFloat(), 8.0f, 2.5f);
    }
}

void SpinrollEditor::Snapshot::resized()
{
    snapshotButton.setBounds (0, 0, getHeight(), getHeight());

    // An emptied player takes its cross away at once, back to the size that it has before the first clip.
    clearButton.setBounds (player.isLoaded() ? juce::Rectangle<int> (getWidth() - 24, 4, 20, 20)
                                             : juce::Rectangle<int>());
}

} // namespace spinroll
