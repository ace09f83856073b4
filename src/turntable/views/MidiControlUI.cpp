/*
 * Sets up the MIDI mapping page: deck panels on the left, instructions and device controls on the
 * right. Adding a deck and changing the size both end in resized(), which computes the whole
 * layout from the current size. The advanced button switches between two heights.
 */
#include "turntable/views/MidiControlUI.h"

#include "turntable/Turntable.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int panelWidth = 465, plainHeight = 400, advancedHeight = 450;
}

MidiControlUI::MidiControlUI (Turntable& deck) : activity (&deck)
{
    // Runs resized() while the page still has no size, which is why the widths there are kept from
    // going below 0.
    addTurntable (deck);
    addChildComponent (deviceList);

    // The standalone has device settings of its own.
    if (! juce::JUCEApplicationBase::isStandaloneApp())
    {
        // Filled before onChange is set, and without notifications, so opening the page does not
        // select a device anew.
        fillDeviceList (deck.getMidiAdaptor().getPreferredDevice());
        // Holds a reference to the deck, which must therefore outlive the list.
        deviceList.onChange = [this, &deck] { deck.getMidiAdaptor().listenToDevice (deviceList.getText()); };
        deviceList.setVisible (true);
    }

    advancedButton.setClickingTogglesState (true);
    advancedButton.setAlwaysOnTop (true);
    // The deck panels reach down to 450, so the plain height of 400 hides their last 50 pixels and
    // the advanced one reveals them.
    advancedButton.onClick = [this]
    { setSize (panelWidth, advancedButton.getToggleState() ? advancedHeight : plainHeight); };

    addAndMakeVisible (activity);
    addAndMakeVisible (monitor);
    addAndMakeVisible (advancedButton);
    setSize (panelWidth, plainHeight);
}

void MidiControlUI::addTurntable (Turntable& deck)
{
    // The 0 puts the panel behind its siblings, and deckPanels keeps it for resized() to place.
    addAndMakeVisible (deckPanels.add (std::make_unique<TT_MidiAdaptorUI> (deck)), 0);
    resized();
}

void MidiControlUI::fillDeviceList (const juce::String& preferredDevice)
{
    deviceList.setTextWhenNothingSelected ("listen to device ...");
    deviceList.setTooltip ("Listen Directly to a midi device, bypassing the DAW");
    deviceList.addItemList ({ "all inputs", "no inputs" }, 1);
    deviceList.setSelectedItemIndex (0, juce::dontSendNotification);

    for (const auto& device : juce::MidiInput::getAvailableDevices())
    {
        // ComboBox reserves 0 for no selection. The two fixed entries have 1 and 2, so the first
        // device gets 3.
        const auto id = deviceList.getNumItems() + 1;
        deviceList.addItem (device.name, id);

        // A preferred device that is not connected leaves "all inputs" selected. If two share the
        // name, the later one wins.
        if (device.name == preferredDevice)
            deviceList.setSelectedId (id, juce::dontSendNotification);
    }
}

void MidiControlUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (Palette::text));
    g.drawMultiLineText ("You can scratch with midi platters by mapping the parameters here\n\n"
                         "1. Map the 'touch' button by clicking learn and then lightly touching the platter\n\n"
                         "2. While holding the platter down, map either:\n"
                         "     - forward/back params for a position based controllers (most common)\n"
                         "     - or the scratch param for controllers that use velocity tracking ",
                         getWidth() / 2 + 20, 20, getWidth() / 2 - 30);
}

void MidiControlUI::resized()
{
    const auto half = getWidth() / 2, height = getHeight();
    const auto deckWidth = std::max (0, half - 16);

    for (int i = 0; i < deckPanels.size(); ++i)
        deckPanels[i]->setBounds (8 + i * deckWidth, 20, deckWidth, 430);

    deviceList.setBounds (half + 10, height - 57, std::max (0, half - 14), 20);
    monitor.setBounds (half + 8, height - 33, std::max (0, half - 25), 20);
    activity.setBounds (monitor.getRight() + 4, monitor.getY(), 5, 20);
    // Both cases give y = 376, from 450 - 74 and 400 - 24, so the button stays under the mouse
    // when the height changes.
    advancedButton.setBounds (20, height - (advancedButton.getToggleState() ? 74 : 24), 70, 20);
}
} // namespace spinroll
