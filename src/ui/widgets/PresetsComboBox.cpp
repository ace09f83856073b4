/*
 * Shows the name of the current preset or program and offers the others in a drop-down menu. The
 * processor is either set directly or looked up in an effect slot each time it is needed.
 * refreshUI rebuilds name and menu from it, through listPresets for the program's own processors
 * and listPrograms for others, and chooseItem turns an item id back into an index. Change notices
 * from a directly set processor lead to an asynchronous refresh.
 */
#include "ui/widgets/PresetsComboBox.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "effects_host/PluginReferencer.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/widgets/CustomMenuItem.h"

namespace spinroll
{
namespace
{
// Turns the hue a little per entry: position 50 shifts it by 0.1, and 500 would complete the
// circle.
juce::Colour itemColour (int position)
{
    return juce::Colours::lightblue.withRotatedHue (static_cast<float> (position) / 500.0f);
}
} // namespace

PresetsComboBox::PresetsComboBox (juce::AudioPluginInstance* processor)
{
    setPlugin (processor);
    refreshUI();
}

PresetsComboBox::PresetsComboBox (PluginReferencer* effectSlot)
{
    setPlugRef (effectSlot);
}

PresetsComboBox::~PresetsComboBox()
{
    // Unregisters the box, so that the processor does not call a listener that no longer exists.
    setPlugin (nullptr);
}

void PresetsComboBox::setPlugRef (PluginReferencer* effectSlot)
{
    // A directly set processor takes precedence over the slot in getPluginInstance, so it has to
    // be dropped first.
    setPlugin (nullptr);
    slot = effectSlot;
    refreshUI();
}

void PresetsComboBox::setPlugin (juce::AudioPluginInstance* processor)
{
    // Registration moves with the pointer. Name and menu are not rebuilt here; that takes a call
    // to refreshUI.
    if (plugin != nullptr)
        plugin->removeListener (this);

    plugin = processor;

    if (plugin != nullptr)
        plugin->addListener (this);
}

juce::AudioPluginInstance* PresetsComboBox::getPluginInstance() const
{
    return plugin == nullptr && slot != nullptr ? slot->getPlugin() : plugin;
}

void PresetsComboBox::refreshUI()
{
    auto* processor = getPluginInstance();
    setEnabled (processor != nullptr);
    menu.clear();

    if (auto* internal = dynamic_cast<InternalPlugin*> (processor))
        listPresets (*internal);
    else if (processor != nullptr)
        listPrograms (*processor);

    repaint();
}

void PresetsComboBox::listPresets (InternalPlugin& processor)
{
    // The previous name stays on show meanwhile, but refreshUI has already emptied the menu.
    if (processor.isLoadingOrSaving())
        return;

    shownName = processor.getCurrentPresetName();

    if (shownName.isNotEmpty() && processor.isPresetEdited())
        shownName = "*" + shownName + "*";

    if (sharedData->showDebug)
        shownName << " - " << processor.getMetaProperty ("product_version").toString();

    auto packs = processor.getPresetPacks();

    if (packs.isEmpty())
        return;

    // The empty name collects presets that belong to no pack, listed last as "No Pack".
    packs.add ({});
    const auto presets = processor.getPresetsList();
    const auto current = presets.indexOf (shownName);

    for (int position = 0; position < packs.size(); ++position)
    {
        juce::PopupMenu packMenu;

        // Ids come from the full list and not from the place in the pack, because setPreset takes
        // that index: the preset at 4 gets id 5, and chooseItem subtracts 1.
        for (const auto& name : processor.getPresetsInPack (packs[position]))
            if (const auto index = presets.indexOf (name, true); index >= 0)
                packMenu.addColouredItem (index + 1, name, itemColour (position), true, index == current);

        if (packMenu.getNumItems() > 0)
            menu.addSubMenu (packs[position].isEmpty() ? "No Pack" : packs[position], packMenu, true,
                             copyIcon (Icon::folderIcon));
    }
}

void PresetsComboBox::listPrograms (juce::AudioPluginInstance& processor)
{
    const auto current = processor.getCurrentProgram();
    shownName = processor.getProgramName (current);

    for (int index = 0; index < processor.getNumPrograms(); ++index)
    {
        const auto name = processor.getProgramName (index);
        menu.addColouredItem (index + 1, name.isEmpty() ? "program" : name, itemColour (index), true, index == current);
    }
}

void PresetsComboBox::chooseItem (int itemId)
{
    auto* processor = getPluginInstance();

    if (itemId < 1 || processor == nullptr)
        return;

    if (auto* internal = dynamic_cast<InternalPlugin*> (processor))
        internal->setPreset (itemId - 1);
    else
        processor->setCurrentProgram (itemId - 1);

    // Deferred, so that it merges with a refresh already requested by the processor's own change
    // notice.
    triggerAsyncUpdate();
}

void PresetsComboBox::mouseDown (const juce::MouseEvent&)
{
    // The box does not listen to an effect held by a slot, so the list is brought up to date on
    // opening.
    refreshUI();
    menu.showMenuAsync (dropDownOptionsFor (*this),
                        [box = SafePointer (this)] (int result)
                        {
                            // The box may have been deleted while its menu was open.
                            if (box != nullptr)
                                box->chooseItem (result);
                        });
}

void PresetsComboBox::paint (juce::Graphics& g)
{
    refreshColors();

    const auto outline = findColour (Palette::panelLight);
    g.fillAll (findColour (Palette::backgroundDark).withAlpha (0.25f));
    g.setGradientFill (
        juce::ColourGradient::vertical (outline.withAlpha (0.0f), outline.withAlpha (0.9f), getLocalBounds()));
    g.drawRect (getLocalBounds());

    // Without a processor refreshUI leaves the old name in place, so the name alone does not tell.
    const auto hasName = getPluginInstance() != nullptr && shownName.isNotEmpty();

    if (! hasName)
        g.setFont (compat::makeFont (12.0f, juce::Font::italic));

    g.setColour (findColour (Palette::text).withRotatedHue (hasName && shownName.startsWith ("*") ? 0.1f : 0.0f));
    g.drawText (hasName ? shownName : " presets ", getLocalBounds().reduced (4, 3), juce::Justification::centred);
    paintDropDownArrow (g, *this);
}

void PresetsComboBox::resized()
{
    limitHeightToHalfTheWidth (*this);
}
} // namespace spinroll
