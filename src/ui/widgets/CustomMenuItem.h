#pragma once

#include "ui/style/Icons.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** A menu row with an icon and a text, or with a stretched icon alone. */
class CustomMenuItem : public juce::PopupMenu::CustomComponent
{
public:
    /** Copies the icon, which may be null. The current choice is drawn tinted. */
    CustomMenuItem (const juce::DrawablePath* iconToCopy, juce::String itemText, bool isCurrent);

    /** Adds a row to a menu. The title is what a screen reader says. */
    static void addTo (juce::PopupMenu& menu, int itemId, Icon icon, const juce::String& text,
                       const juce::String& title, bool isCurrent = false);

    void getIdealSize (int& width, int& height) override;
    void paint (juce::Graphics&) override;

private:
    static constexpr float fontHeight = 14.0f;
    static constexpr int idealWidth = 100, idealHeight = 25;

    juce::DrawablePath icon;
    juce::String text;
    bool current;
};

/** The options of a menu at the mouse whose choice is dropped if its source has gone by then. */
juce::PopupMenu::Options contextMenuOptionsFor (juce::Component& source);

/** The options of a one-column menu that drops from a choice box. */
juce::PopupMenu::Options dropDownOptionsFor (juce::Component& box);

/** The shape that every choice box keeps. */
void limitHeightToHalfTheWidth (juce::Component& box);
} // namespace spinroll
