#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** The "<", ">" and "+" buttons of a row of modulator selectors, and which of the selectors are in view. */
class SelectorPager
{
public:
    /** How the buttons look: the toolbar lights all three; the layout lights ">" alone and leaves "+" plain. */
    enum class Style
    {
        toolbar,
        layout
    };

    /** Adds the buttons to the owner, and lays that out again after paging. */
    SelectorPager (juce::Component& owner, Style style);

    /** Shows the buttons that apply to this many selectors in this many slots. When all of them fit, the paging
        buttons and the first visible selector stay as they were, until "<" is used. */
    void update (int selectorCount, int slotCount);

    int getFirstVisible() const noexcept { return firstVisible; }
    bool isInView (int index) const noexcept { return index >= firstVisible && index < firstVisible + numSlots; }

    juce::TextButton& getBackButton() noexcept { return backButton; }
    juce::TextButton& getForwardButton() noexcept { return forwardButton; }
    juce::TextButton& getAddButton() noexcept { return addButton; }

    /** Makes a text button square and always lit, in grey. */
    static void styleAsRackButton (juce::TextButton& button);

private:
    bool hasMoreToTheRight() const noexcept { return firstVisible + numSlots < numSelectors; }

    juce::TextButton backButton { "<" }, forwardButton { ">" }, addButton { "+" };
    int firstVisible = 0;
    int numSelectors = 0;
    int numSlots = 0;
};
} // namespace spinroll
