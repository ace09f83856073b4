/*
 * Lets the user choose a timecode kind and an input pair, and hands both to the adaptor of the
 * processor's deck. User choices run through typeChosen and pairChosen, while refreshUI goes the
 * other way and shows the present state, also after each message from the device listener. The
 * refresh sets the lists silently, so showing a state does not apply it again. In the standalone
 * the pairs come from the audio device and must be translated to channels of the processed block;
 * in a plugin they are two fixed pairs.
 */
#include "turntable/views/QV_VinylControlPanel.h"

#include "core/MySharedData.h"
#include "plugin/SpinrollProcessor.h"
#include "turntable/Turntable.h"
#include "turntable/VinylAdaptor.h"
#include "ui/style/Icons.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr int panelWidth = 500, plainHeight = 220, advancedHeight = 270;

const juce::Identifier controllersType { "Controllers" }, vinylTypeKey { "vinylType" }, inputsKey { "vinylInputs" };

juce::ValueTree getStoredChoices (juce::ValueTree& tree)
{
    // A value tree is a handle to shared data, so what is written to the returned child ends up in
    // the caller's tree. Both levels are created when absent, even on loading.
    return tree.getOrCreateChildWithName (controllersType, nullptr).getOrCreateChildWithName (vinylTypeKey, nullptr);
}

/** The standalone hands the instrument the device's active inputs alone, in their order, so a device's channel
    arrives after as many channels as are active below it. */
int blockChannelOf (const juce::AudioIODevice& device, int deviceChannel)
{
    // The range stops short of the channel itself: with inputs 0 and 1 off and 2 and 3 on, channel
    // 2 has no active input below it and gives 0.
    return device.getActiveInputChannels().getBitRange (0, deviceChannel).countNumberOfSetBits();
}
} // namespace

QV_VinylControlPanel::QV_VinylControlPanel (SpinrollProcessor& topProcessor)
    : processor (topProcessor),
      adaptor (topProcessor.getDeck().getVinylAdaptor()),
      setupLayout (adaptor.createControlPanel())
{
    // Item ids start at 1 because a combo box uses 0 for no selection. The kinds must stand in the
    // order of VinylType, since typeChosen casts the item's index to it.
    for (const auto& kind : TimecodeReader::kinds)
        typeList.addItem (kind.name, typeList.getNumItems() + 1);

    typeList.onChange = [this] { typeChosen(); };

    channelList.addItemList ({ "Main (1 & 2)", "Sidechain (3 & 4)" }, 1);
    channelList.setTextWhenNothingSelected ("channels");
    channelList.setTooltip ("Vinyl Channels\nInput channel pair to use as timecoded vinyl input");
    channelList.onChange = [this] { pairChosen(); };

    setButtonIcon (audioSettingsButton, Icon::gearIcon);
    audioSettingsButton.setTooltip ("Audio/Midi Preferences");
    audioSettingsButton.onClick = [this] { sharedData->showAudioSettings(); };
    audioSettingsButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    advancedButton.setClickingTogglesState (true);
    advancedButton.onClick = [this]
    { setSize (panelWidth, advancedButton.getToggleState() ? advancedHeight : plainHeight); };

    addAndMakeVisible (*setupLayout);
    addAndMakeVisible (typeList);
    addAndMakeVisible (channelList);
    addAndMakeVisible (advancedButton);
    addChildComponent (audioSettingsButton);
    audioSettingsButton.setVisible (isStandalone());

    sharedData->addDeviceListener (this);
    // Setting the size calls resized, which needs setupLayout, so this follows the creation of the
    // children.
    setSize (panelWidth, plainHeight);
    refreshUI();
}

QV_VinylControlPanel::~QV_VinylControlPanel()
{
    processor.sendChangeMessage();
    sharedData->removeDeviceListener (this);
}

bool QV_VinylControlPanel::isStandalone() const noexcept
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone;
}

bool QV_VinylControlPanel::listsDeviceChannels() const noexcept
{
    return isStandalone() || processor.wrapperType == juce::AudioProcessor::wrapperType_Undefined;
}

void QV_VinylControlPanel::refreshUI()
{
    const auto type = (int) processor.getVinylControlType (0);
    // Silent, because a notification would lead through typeChosen back into this method.
    typeList.setSelectedItemIndex (type, juce::dontSendNotification);

    if (listsDeviceChannels() || processor.getTotalNumInputChannels() > 2)
        channelList.setEnabled (type != TimecodeReader::none);

    if (listsDeviceChannels())
    {
        // Filling the list clears its selection, so the adaptor's pair can be looked up only
        // afterwards.
        listDeviceChannels();
        selectAdaptorPair();
    }
    else
    {
        channelList.setSelectedItemIndex (processor.getVinylChansIndex (0), juce::dontSendNotification);
    }

    repaint();
}

void QV_VinylControlPanel::listDeviceChannels()
{
    auto* device = sharedData->getDeviceManager().getCurrentAudioDevice();
    channelList.clear (juce::dontSendNotification);

    // Without a device there is no pair to offer.
    if (device == nullptr)
        return;

    const auto names = device->getInputChannelNames();
    const auto active = device->getActiveInputChannels();

    // Channels are taken two at a time and a last odd one is left out: five names give the pairs 0
    // & 1 with id 1 and 2 & 3 with id 2. A pair with either input off is listed but cannot be
    // picked.
    for (int first = 0; first + 1 < names.size(); first += 2)
    {
        const auto id = first / 2 + 1;
        channelList.addItem (names[first] + " & " + names[first + 1], id);
        channelList.setItemEnabled (id, active[first] && active[first + 1]);
    }
}

void QV_VinylControlPanel::pairChosen()
{
    const auto pair = channelList.getSelectedItemIndex();

    // The index is -1 when nothing is selected, and then the adaptor keeps its channel.
    if (pair < 0)
        return;

    auto* device = listsDeviceChannels() ? sharedData->getDeviceManager().getCurrentAudioDevice() : nullptr;

    // Where inputs below the pair are off, the pair arrives further down the block than twice its number.
    adaptor.setChannel (device != nullptr ? blockChannelOf (*device, 2 * pair) : 2 * pair);
}

void QV_VinylControlPanel::selectAdaptorPair()
{
    auto* device = sharedData->getDeviceManager().getCurrentAudioDevice();
    auto shown = -1;

    // Reverses the translation in pairChosen. Disabled pairs must be passed over: with the first
    // pair off and the second on, both translate to block channel 0, but only the second is heard
    // there. Without a match, -1 leaves the list showing its placeholder text.
    for (int pair = 0; device != nullptr && pair < channelList.getNumItems(); ++pair)
        if (channelList.isItemEnabled (pair + 1) && blockChannelOf (*device, 2 * pair) == adaptor.getChannel())
            shown = pair;

    channelList.setSelectedItemIndex (shown, juce::dontSendNotification);
}

void QV_VinylControlPanel::typeChosen()
{
    // No selection counts as the first kind. The refresh comes last because it reads the kind back
    // from the processor.
    const auto type = (TimecodeReader::VinylType) std::max (0, typeList.getSelectedItemIndex());
    adaptor.setType (type);
    processor.setVinylControl (0, type);
    refreshUI();
}

void QV_VinylControlPanel::saveMidiMap (juce::ValueTree tree) const
{
    getStoredChoices (tree)
        .setProperty (vinylTypeKey, typeList.getSelectedItemIndex(), nullptr)
        .setProperty (inputsKey, channelList.getSelectedItemIndex(), nullptr);
}

void QV_VinylControlPanel::loadMidiMap (juce::ValueTree tree)
{
    const auto choices = getStoredChoices (tree);
    // The pair goes first. Both lists notify later, in this order, and the refresh that follows a
    // new kind selects the pair again from the current state, which would overwrite a pair not yet
    // applied. A missing property reads as index 0.
    channelList.setSelectedItemIndex (choices[inputsKey]);
    typeList.setSelectedItemIndex (choices[vinylTypeKey]);
}

void QV_VinylControlPanel::paint (juce::Graphics& g)
{
    refreshColors();
    g.setColour (findColour (Palette::text));
    g.drawText ("Vinyl Type", typeList.getBounds().withHeight (25).translated (0, -25), juce::Justification::centred);
    // The standalone offers the device's pairs however few inputs reach the instrument now.
    const auto offersPairs =
        listsDeviceChannels() ? channelList.getNumItems() > 0 : processor.getTotalNumInputChannels() >= 3;
    g.drawMultiLineText (
        ! offersPairs
            ? "To scratch with timecoded vinyl,\nSimply select the type of timecode signal below"
            : "To scratch with timecoded vinyl,\nSimply select the type of timecode signal and input channels below",
        20, 30, getWidth() / 2 - 50);
}

void QV_VinylControlPanel::resized()
{
    typeList.setBounds (20, 120, 120, 20);
    channelList.setBounds (typeList.getBounds().withY (typeList.getBottom() + 2));
    audioSettingsButton.setBounds (channelList.getRight(), channelList.getY(), 20, 20);
    // The two offsets keep the button in place while the panel grows: 220 - 24 and 270 - 74 both
    // give 196.
    advancedButton.setBounds (20, getHeight() - (advancedButton.getToggleState() ? 74 : 24), 70, 20);
    // The set-up keeps its height of 245 in both states; it ends at 275, so the panel's lower edge
    // cuts it off, further up while the advanced part is closed.
    setupLayout->setBounds (4, 30, std::max (0, getWidth() - 8), 245);
}
} // namespace spinroll
