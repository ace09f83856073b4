#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A choice between icons. It never becomes taller than half its width. */
class QM_IconComboBox : public ColorShiftingComponent,
                        public juce::ChangeBroadcaster,
                        public juce::SettableTooltipClient
{
public:
    explicit QM_IconComboBox (const juce::String& name = {});

    /** Appends a copy of the icon. An id of -1 stands for the new item's position plus one. */
    void addIconItem (const juce::DrawablePath& icon, int itemId = -1);
    void addIconItem (Icon icon, int itemId = -1);

    /** Replaces an icon's path; its colours stay. */
    void changeIcon (int index, const juce::DrawablePath& icon);
    void clearItems();

    int getNumItems() const noexcept { return icons.size(); }
    int getItemId (int index) const noexcept { return itemIds[index]; }

    /** The index of the item with an id, or -1. */
    int indexOfItemId (int itemId) const noexcept { return itemIds.indexOf (itemId); }

    /** Shows an item, or none for -1, without telling anyone. */
    void setSelectedIndex (int index);
    int getSelectedIndex() const noexcept { return selectedIndex; }

    /** Selects as the user would: another item than the current one runs onChange and sends a change message. */
    void chooseItem (int index);

    std::function<void()> onChange;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    int selectedIndex = 0;
    juce::OwnedArray<juce::DrawablePath> icons;
    juce::Array<int> itemIds;
};
} // namespace spinroll
