/*
 * Keeps buttons and panels in two parallel lists, where equal indexes belong together. A click
 * runs togglePanel with the index its button got in addView, and each added pair lays out the
 * whole column afresh.
 */
#include "turntable/views/MiniView.h"

#include "ui/style/Painting.h"

namespace spinroll
{
MiniView::MiniView()
{
    setInterceptsMouseClicks (false, true);
}

void MiniView::addView (std::unique_ptr<juce::DrawableButton> button, std::unique_ptr<juce::Component> panel)
{
    button->setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button->setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    button->getProperties().set (ViewProperty::square, true);
    button->onClick = [this, index = buttons.size()] { togglePanel (index); };

    addAndMakeVisible (buttons.add (std::move (button)));
    panel->setVisible (false);
    addChildComponent (panels.add (std::move (panel)));
    resized();
}

void MiniView::togglePanel (int index)
{
    // The button of an open panel finds its own toggle state on, so a second click closes the
    // panel; an index outside the list closes them all.
    for (int i = 0; i < buttons.size(); ++i)
    {
        const auto isOpen = i == index && ! buttons[i]->getToggleState();
        buttons[i]->setToggleState (isOpen, juce::dontSendNotification);
        panels[i]->setVisible (isOpen);
    }
}

void MiniView::resized()
{
    constexpr int margin = 4;

    for (int i = 0; i < buttons.size(); ++i)
    {
        // Dividing inside the loop keeps an empty list from dividing by zero; 92 pixels shared by
        // three buttons give 30 each.
        const auto side = getHeight() / buttons.size();
        buttons[i]->setBounds (0, i * side, side, side);
        panels[i]->setBounds (getLocalBounds().withTrimmedLeft (side).reduced (margin));
    }
}
} // namespace spinroll
