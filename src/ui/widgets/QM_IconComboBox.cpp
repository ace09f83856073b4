/*
 * Keeps icons and their ids in two parallel arrays, so an index means the same item in both, and
 * paints the selected icon. A click opens a menu whose later result goes to chooseItem(), which
 * notifies, while setSelectedIndex() stays silent. The selected index may lie outside the arrays:
 * reading an icon there gives null, and just the background is painted.
 */
#include "ui/widgets/QM_IconComboBox.h"

#include "ui/widgets/CustomMenuItem.h"

namespace spinroll
{
QM_IconComboBox::QM_IconComboBox (const juce::String& name)
{
    setName (name);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void QM_IconComboBox::addIconItem (const juce::DrawablePath& icon, int itemId)
{
    icons.add (std::make_unique<juce::DrawablePath> (icon));
    // The icon has been added already, so without an id the first item gets 1 and the third gets
    // 3.
    itemIds.add (itemId == -1 ? icons.size() : itemId);
    repaint();
}

void QM_IconComboBox::addIconItem (Icon icon, int itemId)
{
    const juce::DrawablePath blank;
    const auto* found = findIcon (icon);
    // An icon that is not found still takes up a place, so the positions of later items do not
    // shift.
    addIconItem (found != nullptr ? *found : blank, itemId);
}

void QM_IconComboBox::changeIcon (int index, const juce::DrawablePath& icon)
{
    if (auto* item = icons[index])
        item->setPath (icon.getPath());

    repaint();
}

void QM_IconComboBox::clearItems()
{
    icons.clear();
    itemIds.clear();
    repaint();
}

void QM_IconComboBox::setSelectedIndex (int index)
{
    if (std::exchange (selectedIndex, index) != index)
        repaint();
}

void QM_IconComboBox::chooseItem (int index)
{
    if (index == selectedIndex || ! juce::isPositiveAndBelow (index, icons.size()))
        return;

    // The index is set before anyone is told, so onChange reads the new choice.
    setSelectedIndex (index);
    sendChangeMessage();

    if (onChange != nullptr)
        onChange();
}

void QM_IconComboBox::mouseDown (const juce::MouseEvent&)
{
    if (! isEnabled())
        return;

    juce::PopupMenu menu;

    for (int i = 0; i < icons.size(); ++i)
        menu.addCustomItem (i + 1, std::make_unique<CustomMenuItem> (icons[i], juce::String(), false), nullptr,
                            "title");

    menu.showMenuAsync (dropDownOptionsFor (*this),
                        [box = SafePointer (this)] (int result)
                        {
                            // The box may be deleted while the menu is open. A dismissed menu
                            // gives 0, which becomes -1 and is turned down by chooseItem().
                            if (box != nullptr)
                                box->chooseItem (result - 1);
                        });
}

void QM_IconComboBox::paint (juce::Graphics& g)
{
    if (getWidth() < 10 || getHeight() < 10)
        return;

    g.fillAll (findColour (Palette::backgroundDark));

    if (const auto* icon = icons[selectedIndex])
        drawIconWithin (g, *icon, getLocalBounds().reduced (4).toFloat(), juce::RectanglePlacement::stretchToFit);
}

void QM_IconComboBox::resized()
{
    limitHeightToHalfTheWidth (*this);
}
} // namespace spinroll
