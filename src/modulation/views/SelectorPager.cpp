#include "modulation/views/SelectorPager.h"

#include "ui/style/Painting.h"

namespace spinroll
{
SelectorPager::SelectorPager (juce::Component& owner)
{
    const auto pageBy = [this, &owner] (int step)
    {
        firstVisible = std::max (0, firstVisible + (step < 0 || hasMoreToTheRight() ? step : 0));
        owner.resized();
    };

    backButton.onClick = [pageBy] { pageBy (-1); };
    forwardButton.onClick = [pageBy] { pageBy (1); };

    for (auto* button : { &backButton, &forwardButton, &addButton })
    {
        styleAsRackButton (*button);
        owner.addChildComponent (button);
    }
}

void SelectorPager::update (int selectorCount, int slotCount)
{
    numSelectors = selectorCount;
    numSlots = slotCount;
    firstVisible = std::min (firstVisible, std::max (0, numSelectors - numSlots));

    backButton.setVisible (firstVisible > 0);
    forwardButton.setVisible (hasMoreToTheRight());
    addButton.setVisible (! hasMoreToTheRight());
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
