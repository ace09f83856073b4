/*
 * Puts a search view above a block of details and a load button. The search view reports each
 * change of selection; showSelection() then copies the record's known properties into a
 * caption-to-text map, which paint() draws. The same record decides whether the button is enabled.
 */
#include "store_ui/PresetBrowserLayout.h"

#include "store_ui/PanelStyle.h"
#include "ui/frame/FramePanels.h"

namespace spinroll
{
using namespace panelStyle;

namespace
{
constexpr int numPropertyRows = 5;
constexpr int propertyRowHeight = 20;
constexpr int captionWidth = 70;

/** A record's keys and their captions. Of two keys with one caption the first that is present counts. */
constexpr std::pair<const char*, const char*> shownProperties[] {
    { "preset_name", "Name" }, { "name", "Name" }, { "title", "Name" },       { "artist", "Artist" },
    { "pack", "Pack" },        { "tags", "Tags" }, { "product_name", "For" }, { "product_version", "Version" },
    { "path", "File" },
};
} // namespace

PresetBrowserLayout::PresetBrowserLayout (InternalPlugin& processor) : search (processor)
{
    // The search view ran its first search in its own constructor, before this callback was set,
    // so showSelection() is also called directly below.
    search.onSelectionChange = [this] { showSelection(); };
    loadButton.onClick = [this] { search.loadSelected(); };

    addAndMakeVisible (search);
    addAndMakeVisible (loadButton);
    showSelection();
    setSize (450, 600);
}

void PresetBrowserLayout::showSelection()
{
    // With nothing selected this tree is invalid and gives empty text for each key, so the map
    // stays empty and paint() shows its hint instead.
    const auto record = search.getSelectedRecord();
    properties.clear();

    for (const auto& [key, caption] : shownProperties)
        if (const auto text = record[key].toString(); text.isNotEmpty() && ! properties.containsKey (caption))
            properties.set (caption, text);

    loadButton.setEnabled (record.isValid());
    repaint (propertiesArea);
}

void PresetBrowserLayout::paint (juce::Graphics& g)
{
    paintBackground (g, *this);
    paintWell (g, *this, propertiesArea);

    if (properties.size() == 0)
        paintCaption (g, *this, "Select an item to see its details", propertiesArea, juce::Justification::centred);

    auto area = propertiesArea.reduced (margin);

    for (const auto& caption : properties.getAllKeys())
    {
        // removeFromTop() returns a shorter rectangle once the space runs out. The area holds five
        // rows, so a sixth property gets a row of height 0 and is left out rather than squeezed
        // in.
        if (auto row = area.removeFromTop (propertyRowHeight); row.getHeight() == propertyRowHeight)
        {
            paintCaption (g, *this, caption, row.removeFromLeft (captionWidth));
            paintText (g, *this, properties[caption], row);
        }
    }
}

void PresetBrowserLayout::resized()
{
    auto area = getLocalBounds();
    loadButton.setBounds (area.removeFromBottom (rowHeight + 2 * margin).reduced (margin));
    // 5 * 20 + 2 * 8 gives 116 pixels; paint() takes 8 off at the top and the bottom, which leaves
    // exactly the five rows.
    propertiesArea = area.removeFromBottom (numPropertyRows * propertyRowHeight + 2 * margin).reduced (margin, 0);
    search.setBounds (area);
}

std::unique_ptr<juce::Component> createPresetBrowser (InternalPlugin& processor)
{
    return std::make_unique<PresetBrowserLayout> (processor);
}

} // namespace spinroll
