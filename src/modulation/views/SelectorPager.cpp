/*
 * Pages a row of selectors one place at a time with buttons that are children of an owner
 * component. A click on "<" or ">" moves the first visible index and then has the owner lay itself
 * out. The counts last given to update() decide which buttons show and how far ">" may go.
 */
#include "modulation/views/SelectorPager.h"

#include "ui/style/Painting.h"

namespace spinroll
{
SelectorPager::SelectorPager (juce::Component& owner, Style style)
{
    // Both click handlers keep a reference to the owner and a pointer to this pager, so neither
    // may be gone or moved while the buttons can be clicked.
    backButton.onClick = [this, &owner]
    {
        firstVisible = std::max (0, firstVisible - 1);
        owner.resized();
    };

    // ">" pages while selectors lie beyond the last slot: counted in pages of five, as once, a row of fewer slots
    // could never reach its last modulators.
    forwardButton.onClick = [this, &owner]
    {
        // With 7 selectors in 5 slots the index goes from 0 to 1 to 2 and stops there, as 2 + 5 is
        // no longer below 7.
        if (hasMoreToTheRight())
            ++firstVisible;

        owner.resized();
    };

    for (auto* button : { &backButton, &forwardButton, &addButton })
    {
        button->setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        button->getProperties().set (ViewProperty::square, true);
        // Added hidden, and not owned by the owner: update() decides what is shown.
        owner.addChildComponent (button);
    }

    const auto light = [] (juce::TextButton& button)
    {
        button.getProperties().set (ViewProperty::alwaysOn, true);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::darkgrey);
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    };

    light (forwardButton);

    if (style == Style::toolbar)
    {
        light (backButton);
        light (addButton);
    }
    else
    {
        backButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::darkgrey);
        backButton.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    }
}

void SelectorPager::update (int selectorCount, int slotCount)
{
    numSelectors = selectorCount;
    numSlots = slotCount;

    if (numSelectors > numSlots)
    {
        backButton.setVisible (firstVisible > 0);
        forwardButton.setVisible (hasMoreToTheRight());
        // "+" belongs after the last selector, so it gives way to ">" until the end of the row is
        // in view.
        addButton.setVisible (! hasMoreToTheRight());
    }
    else
    {
        addButton.setVisible (true);
    }
}

void SelectorPager::styleAsRackButton (juce::TextButton& button)
{
    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    button.getProperties().set (ViewProperty::square, true);
    button.getProperties().set (ViewProperty::alwaysOn, true);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::darkgrey);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}
} // namespace spinroll
