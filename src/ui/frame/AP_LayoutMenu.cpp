/*
 * Builds the frame's pop-up menu and carries out the item that was picked. The two create methods
 * give their items MenuId values, and handleMenuResult() turns such a value back into an action.
 * The scan entries come from one table that the menu and the handler both read. The two "No ..."
 * switches are flags in the shared data: the menu takes its ticks from them and the handler flips
 * them.
 */
#include "ui/frame/AP_Layout.h"

#include "core/InternalPlugin.h"
#include "core/MySharedData.h"
#include "ui/frame/ColorShifter.h"
#include "ui/frame/FramePanels.h"
#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/Screen.h"

namespace spinroll
{
namespace
{
struct ScanItem
{
    AP_Layout::MenuId id;
    const char* text;
    InternalPlugin::ScanMode mode;
};

// A row here yields both the admin menu's item and its action, and the items appear in the order
// of the rows.
constexpr ScanItem scanItems[] {
    { AP_Layout::refreshCurrentPreset, "Refresh Current Preset", InternalPlugin::ScanMode::refreshCurrent },
    { AP_Layout::refreshAllPresets, "Refresh All Presets", InternalPlugin::ScanMode::refreshAll },
    { AP_Layout::downloadAllPackPresets, "Download All Pack Presets", InternalPlugin::ScanMode::downloadPackPresets },
    { AP_Layout::exportCurrent, "Export Current", InternalPlugin::ScanMode::exportCurrent },
    { AP_Layout::exportAllPacks, "Export All Packs", InternalPlugin::ScanMode::exportAllPacks }
};
} // namespace

juce::PopupMenu AP_Layout::createMainMenu() const
{
    juce::PopupMenu menu;
    CustomMenuItem::addTo (menu, account, Icon::userIcon, "My Account", "Account");

    // Inside a host the host owns the audio device, so the item is offered to the standalone
    // application and to a processor that no plug-in wrapper created.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone
        || processor.wrapperType == juce::AudioProcessor::wrapperType_Undefined)
        CustomMenuItem::addTo (menu, audioSettings, Icon::speakerIcon, "Audio & Midi", "Audio & Midi");

    CustomMenuItem::addTo (menu, colours, Icon::colourIcon, "Change Colors", "Change Colors");
    CustomMenuItem::addTo (menu, mods, Icon::mixModsIcon, "Mix Mods", "Mods");

    if (sharedData->isUserAdmin())
        menu.addSubMenu ("Admin", createAdminMenu(), true, copyIcon (Icon::gearIcon));

    return menu;
}

juce::PopupMenu AP_Layout::createAdminMenu() const
{
    juce::PopupMenu menu;
    auto colour = findColour (Palette::text);
    menu.addColouredItem (debugView, "Show Debug", colour);

    for (const auto& item : scanItems)
    {
        // The shift adds up from row to row: the fifth entry lies 0.1 of a turn from the text
        // colour.
        colour = colour.withRotatedHue (0.02f);
        menu.addColouredItem (item.id, item.text, colour);
    }

    // The last argument is the tick. It is read while the menu is built, so a flag flipped later
    // shows in the next menu.
    menu.addColouredItem (noGraphPainting, "No Graph Painting", juce::Colours::orange, true,
                          sharedData->noGraphPainting);
    menu.addColouredItem (noAudioProcessing, "No Audio Processing", juce::Colours::orange, true,
                          sharedData->noAudioProcessing);
    return menu;
}

void AP_Layout::handleMenuResult (int itemId)
{
    // Scan ids are dealt with here and fall to the default case below. An id of 0, which JUCE
    // reports for a dismissed menu, matches neither a row nor a case.
    for (const auto& item : scanItems)
        if (item.id == itemId)
            processor.launchPresetScanner (item.mode);

    switch (itemId)
    {
        case account: launchAccountUI(); break;
        case colours: showColourShifter(); break;
        case mods: showAutomation (nullptr, -1); break;
        case debugView:
            // The unique_ptr takes over the raw pointer, so nothing else may delete the view that
            // getDebugView() returns.
            Screen::show (std::unique_ptr<juce::Component> (processor.getDebugView()), "DEBUG", &processor);
            break;
        case noGraphPainting: sharedData->noGraphPainting = ! sharedData->noGraphPainting; break;
        case noAudioProcessing: sharedData->noAudioProcessing = ! sharedData->noAudioProcessing; break;
        default: break;
    }
}

void AP_Layout::showAutomation (MidiParam* param, int modSlot)
{
    processor.showAutomation (param, modSlot);
}

void AP_Layout::launchAccountUI()
{
    Screen::show (createAccountPanel (processor), "My Account", &processor);
}

void AP_Layout::showColourShifter()
{
    constexpr int size = 150;

    // Keeps it to one pop-up per frame. The pop-up may have deleted itself by now; the SafePointer
    // is null then and this does nothing.
    colourShifter.deleteAndZero();
    colourShifter = new ColorShifter (juce::LookAndFeel::getDefaultLookAndFeel().findColour (Palette::seed));
    colourShifter->setBounds ((getWidth() - size) / 2, 0, size, size);
    addAndMakeVisible (colourShifter);

    // JUCE can give the focus only to a component on screen. Once the pop-up has had the focus,
    // losing it is what closes it.
    if (isShowing())
        colourShifter->grabKeyboardFocus();
}
} // namespace spinroll
