/*
 * Supplies a self-drawn popup menu row and the options and box shape that choice boxes and context
 * menus use. addTo() wraps a row in a menu item; the menu then asks it for its size and has it
 * painted. The row keeps its own copy of the icon, so the source drawable need not outlive the
 * call.
 */
#include "ui/widgets/CustomMenuItem.h"

#include "support/JuceCompat.h"
#include "ui/style/Palette.h"

namespace spinroll
{
CustomMenuItem::CustomMenuItem (const juce::DrawablePath* iconToCopy, juce::String itemText, bool isCurrent)
    : text (std::move (itemText)), current (isCurrent)
{
    if (iconToCopy == nullptr)
        return;

    icon.setPath (iconToCopy->getPath());
    icon.setFill (iconToCopy->getFill());
    icon.setStrokeFill (iconToCopy->getStrokeFill());
    icon.setStrokeThickness (1.0f);
}

void CustomMenuItem::addTo (juce::PopupMenu& menu, int itemId, Icon icon, const juce::String& text,
                            const juce::String& title, bool isCurrent)
{
    juce::PopupMenu::Item item (title);
    item.itemID = itemId;
    item.isTicked = isCurrent;
    // The item holds the row by reference count, so the menu frees it and nobody else should
    // delete it.
    item.customComponent = new CustomMenuItem (findIcon (icon), text, isCurrent);
    menu.addItem (std::move (item));
}

void CustomMenuItem::getIdealSize (int& width, int& height)
{
    width = idealWidth;
    height = idealHeight;
}

void CustomMenuItem::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto highlight = findColour (Palette::highlight).withAlpha (0.5f);

    // The second test covers a row reached with the keyboard, where the mouse is elsewhere.
    if (isMouseOver (true) || isItemHighlighted())
    {
        g.setColour (highlight);
        g.fillRect (area.reduced (2.0f));
    }

    if (current)
    {
        // Half transparent and painted over the highlight, so a current row under the mouse shows
        // both.
        g.setColour (highlight.withRotatedHue (0.15f));
        g.fillRect (area.reduced (2.0f));
    }

    if (text.isEmpty())
    {
        drawIconWithin (g, icon, area.reduced (10.0f, 3.0f), juce::RectanglePlacement::stretchToFit);
        return;
    }

    // The icon gets a square at the left: in a row 25 high it is 13 by 13, and the text starts at
    // x 25.
    drawIconWithin (g, icon, area.withWidth (area.getHeight()).reduced (6.0f));
    g.setColour (findColour (Palette::text));
    g.setFont (fontHeight);
    g.drawText (text, area.withTrimmedLeft (area.getHeight()), juce::Justification::centredLeft);
}

juce::PopupMenu::Options contextMenuOptionsFor (juce::Component& source)
{
    return juce::PopupMenu::Options().withTargetComponent (source).withDeletionCheck (source).withMousePosition();
}

juce::PopupMenu::Options dropDownOptionsFor (juce::Component& box)
{
    // Rows take the box's height within limits: a box 40 high gets rows of 24, one 8 high gets
    // rows of 12.
    return juce::PopupMenu::Options()
        .withTargetComponent (box)
        .withDeletionCheck (box)
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (juce::jlimit (12, 24, box.getHeight()));
}

void limitHeightToHalfTheWidth (juce::Component& box)
{
    // Only ever lowers the box: 100 by 80 becomes 100 by 50, while 100 by 30 stays. A second call
    // changes nothing.
    box.setSize (box.getWidth(), std::min (box.getHeight(), box.getWidth() / 2));
}
} // namespace spinroll
