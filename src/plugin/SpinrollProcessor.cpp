/*
 * Renders the instrument's audio and keeps its pads, players and stored state together. Each block
 * is summed to a live signal, the deck manager fills the host's buffer with the players' mix, a
 * copy of the live signal goes through the scratchable stream, and the source switch picks among
 * the three. Pad parameters may change on any thread, so their callbacks start a clip or set
 * atomic flags, and a deferred call serves the flags later. Scenes and settings are passed to the
 * players and the deck manager as shared trees.
 */
#include "plugin/SpinrollProcessor.h"

#include "core/SettingsLock.h"
#include "core/StateKeys.h"
#include "effects_host/views/PluginWindow.h"
#include "support/BlockCopy.h"
#include "turntable/VinylAdaptor.h"
#include "ui/style/Icons.h"
#include "ui/widgets/DisplayWindow.h"
#include "ui/widgets/SettingsWindow.h"

namespace spinroll
{
namespace
{
const juce::Identifier scratchLaneType { "scratchLane" };

// One whole turn of the hue is 1.0, so the fifth pad is 4 * 0.025 = 0.1 of a turn away from the
// first.
constexpr float padHueStep = 0.025f;

// Adds the child if it is missing, so callers always get a valid tree. A ValueTree is a handle to
// shared data: what is written to the result ends up in the scene.
juce::ValueTree getPlayerScene (juce::ValueTree& scene, int playerIndex)
{
    return scene.getOrCreateChildWithName ("Sampler" + juce::String (playerIndex), nullptr);
}
} // namespace

std::unique_ptr<SpinrollProcessor> SpinrollProcessor::create()
{
    // The constructor lets go of its own lock at its end. This outer one keeps the message thread
    // still until the processor has also been made the master; a nested lock on the same thread is
    // granted at once.
    const juce::MessageManagerLock messageThreadIsStill;
    auto processor = std::make_unique<SpinrollProcessor>();
    processor->setAsMasterProcessor (true);
    return processor;
}

juce::AudioProcessor::BusesProperties SpinrollProcessor::makeBuses()
{
    const auto buses = BusesProperties()
                           .withInput ("Live In", juce::AudioChannelSet::stereo())
                           .withOutput ("Out", juce::AudioChannelSet::stereo());
    // This runs before the base class exists, so the processor's own wrapperType cannot be asked
    // yet.
    const auto isStandalone = juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
    return isStandalone ? buses : buses.withInput ("Vinyl In", juce::AudioChannelSet::stereo());
}

SpinrollProcessor::SpinrollProcessor() : InternalPlugin (makeBuses(), INTERNAL_PLUGIN_TYPE::spinroll)
{
    browserFlag = true;
    ownWorkReadsNoDryCopy = true;
    shared->setTurntableManager (&deckManager);

    for (int index = 0; index < numPlayers; ++index)
    {
        auto* player = samplePlayers.add (std::make_unique<SamplePlayer>());
        player->setIndex (index);
        playerListener.listenTo ({ player });
    }

    // getDeck() dereferences turntable 0, so nothing below may come before this call.
    deckManager.createTurntables (1);
    deckManager.linkSamplers (samplePlayers);
    getDeck().setLinkedStream (&liveStream);
    getDeck().connectSamplers (deckManager.getSamplers());
    liveStream.linkToTurntable (&getDeck());

    // Parameters are found by their place in Param, so they must be added in its order: the
    // crossfade is 0, the scratch 1, the snapshot pads 2 to 6 and the clear pads 7 to 11.
    addAlias ("Crossfade", deckManager.getCrossfade());
    addAlias ("Scratch", getDeck().param (DeckParam::freqTarget))
        .setQProps (QuantizeType::unquantized, { -16.0f, 16.0f, 0.0f, 0.33f, true });
    addPadParams();
    initParams();
    // This stays last, or a message callback could meet a half-built processor.
    resumeMessageThread();
}

SpinrollProcessor::~SpinrollProcessor()
{
    // Everything below relies on the message thread standing still, and the lock is not given back
    // in this body.
    pauseMessageThread();
    padService.cancel();
    stopLoadThreads();

    // These windows paint the deck and the players.
    SettingsWindow::closeAllSettingsWindows();
    PluginWindow::closeAllCurrentlyOpenWindows();

    // Without a finished load, the values of a fresh instance would be saved as if they were the
    // user's. The call names its class because virtual dispatch in a destructor goes no further
    // than this class.
    if (areSettingsLoaded())
        SpinrollProcessor::saveSettings();

    // Another manager may have been registered meanwhile, and that one has to stay.
    if (shared->getTurntableManager() == &deckManager)
        shared->setTurntableManager (nullptr);
}

//==============================================================================
void SpinrollProcessor::addPadParams()
{
    // Two loops keep all snapshot pads ahead of all clear pads; a single loop would interleave
    // them and break the offsets from firstSnapshot and firstClear.
    for (int index = 0; index < numPlayers; ++index)
    {
        auto& pad = addParam ("Snapshot " + juce::String (index + 1));
        pad.makeSwitch (MidiParam::PressMode::momentary);
        pad.getParam()->setIconPath (getIconPath (Icon::cameraIcon));
        pad.getParam()->setOnIconPath (getIconPath (Icon::playIcon));
        pad.getParam()->setColor (juce::Colours::green.withRotatedHue (padHueStep * (float) index), true);
        pad.onChange = [this, index] { snapshotPadChanged (index); };
    }

    for (int index = 0; index < numPlayers; ++index)
    {
        auto& pad = addParam ("Clear " + juce::String (index + 1));
        pad.makeSwitch (MidiParam::PressMode::toggle);
        pad.getParam()->setIconPaths (getIconPath (Icon::crossIcon));
        pad.getParam()->setColor (juce::Colours::red.withRotatedHue (padHueStep * (float) index), true);
        pad.onChange = [this, index] { clearPadChanged (index); };
    }
}

void SpinrollProcessor::snapshotPadChanged (int playerIndex)
{
    // Only a change to "on" is a press. The release that servePadRequests() makes asks for
    // nothing.
    if (! param (firstSnapshot + playerIndex).isOn())
        return;

    // A value that a load has restored is no press. Playing needs no memory, so it need not wait for another thread.
    if (auto& player = getPlayer (playerIndex); ! isBusy())
    {
        if (player.hasSamples())
            player.play (player.getClipLength() / 2, 1.0f, false);
        else if (player.isLoaded() || player.isLoading())
            player.play (0, 1.0f, false); // still loading or missing: play() refuses until there are samples
        else
            padRequests[(size_t) playerIndex].snapshot = true;
    }

    // This is triggered even when no flag was set, because servePadRequests() also switches the
    // pad off again.
    padService.trigger();
}

void SpinrollProcessor::clearPadChanged (int playerIndex)
{
    // There is no test for "on" as in snapshotPadChanged(): this parameter is a toggle, so a
    // change in either direction is a press.
    if (isBusy())
        return;

    padRequests[(size_t) playerIndex].clear = true;
    padService.trigger();
}

void SpinrollProcessor::servePadRequests()
{
    // Several presses of one pad before this runs collapse into a single request.
    for (int index = 0; index < numPlayers; ++index)
    {
        auto& player = getPlayer (index);
        auto& requests = padRequests[(size_t) index];

        // exchange() comes first in the condition, so a request that meets a busy processor is
        // dropped and not kept for the state being loaded. Clearing precedes the snapshot, which
        // is then judged by what the player holds afterwards.
        if (requests.clear.exchange (false) && ! isBusy())
            player.clear();

        // The player is checked again, since a file may have reached it after the press.
        if (requests.snapshot.exchange (false) && ! isBusy() && ! player.isLoaded() && ! player.isLoading())
            takeSnapShot (index);

        // The pad has to go off, or the next press would be no change to "on". An inverted
        // parameter is off at 1.
        if (auto& pad = param (firstSnapshot + index); pad.isOn())
            pad.updateValue (pad.isInverted() ? 1.0f : 0.0f, true);
    }
}

void SpinrollProcessor::takeSnapShot (int playerIndex)
{
    // Around what is heard: a deck let go of after a scratch may still read behind the live signal that sounds, and the
    // copy around its read head would jump back in time, or into silence.
    const auto heard = getDeck().isScratching() ? ScratchableStream::Head::read : ScratchableStream::Head::write;
    getPlayer (playerIndex).takeSnapshot (liveStream, heard);
}

void SpinrollProcessor::refreshPadIcon (int playerIndex)
{
    auto& pad = param (firstSnapshot + playerIndex);
    pad.getParam()->setIconPaths (getIconPath (getPlayer (playerIndex).isLoaded() ? Icon::playIcon : Icon::cameraIcon));
    // The message also makes the pad's view lay itself out again, which shows or hides its cross.
    pad.sendChangeMessageSoon();
}

void SpinrollProcessor::loadAudio (juce::File file)
{
    // A player whose clip is still loading is not empty: a second file would take the first one's place.
    const auto isEmpty = [] (const SamplePlayer* player) { return ! player->isLoaded() && ! player->isLoading(); };
    const auto* found = std::ranges::find_if (samplePlayers, isEmpty);

    if (found == samplePlayers.end())
        return displayMessageWindow ("No Empty Players");

    (*found)->loadAudio (file);
    (*found)->focus();
}

//==============================================================================
const juce::String SpinrollProcessor::getInputChannelName (int index) const
{
    constexpr std::array names { "Vinyl L", "Vinyl R", "REC L", "REC R" };
    return juce::isPositiveAndBelow (index, names.size()) ? names[(size_t) index] : "none";
}

bool SpinrollProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    // Only the main buses are tested; a vinyl side input does not affect the answer.
    const auto isSupported = [] (int numChannels) { return numChannels >= 2 && numChannels <= 4; };
    return isSupported (layout.getMainInputChannels()) && isSupported (layout.getMainOutputChannels());
}

void SpinrollProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    // The members are served once, by the first call with a real play head. A null one returns
    // before exchange() and so does not use up that one chance.
    if (newPlayHead == nullptr || membersHavePlayHead.exchange (true))
        return;

    deckManager.setPlayHead (getPlayHeadForMembers());
    liveStream.setPlayHead (getPlayHeadForMembers());

    for (auto* player : samplePlayers)
        player->setPlayHead (getPlayHeadForMembers());
}

void SpinrollProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    shared->setRateAndBlockSize (sampleRate, blockSize);
    deckManager.prepareToPlay (sampleRate, blockSize);

    for (auto* player : samplePlayers)
        player->prepareToPlay (sampleRate, blockSize);

    getDeck().enabled.setParamValue (1.0f);
    liveStream.prepareToPlay (sampleRate, blockSize);
    liveNode.refreshIfNeeded();
    output.prepare (sampleRate);

    for (auto* buffer : { &liveBuffer, &scratchBuffer })
        buffer->setSize (2, blockSize);
}

void SpinrollProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Player 0 stands for all of them, so the loop runs only after the setting has changed.
    if (armToRec != getPlayer (0).armToRec)
        for (auto* player : samplePlayers)
            player->armToRec = armToRec.load();

    // The input must be taken out first, because the decks' mix replaces it in the same buffer.
    sumLiveSignal (buffer);
    liveNode.processAudio (liveBuffer);

    // A clip that ends inside this block is heard to its end.
    const auto wasSounding = isAnyPlayerSounding();
    deckManager.processBlock (buffer, midi);

    // The players are asked again after the decks have run, so a clip that starts inside this
    // block counts too.
    const auto source = wasSounding || isAnyPlayerSounding() ? SourceSwitch::decks
                        : getDeck().isScratching()           ? SourceSwitch::scratchedInput
                                                             : SourceSwitch::liveInput;

    // The stream works in place, while the switch still needs the untouched live signal for its
    // fades.
    copyBlock (scratchBuffer, liveBuffer);
    // The gains still stand where the last block left them. When the choice has just moved from
    // the scratched input to the live one, the stream therefore counts as heard until its fade is
    // over.
    liveStream.setOutputHeard (output.isHeard (SourceSwitch::scratchedInput, source));
    liveStream.processBlock (scratchBuffer, midi);
    output.process (source, buffer, scratchBuffer, liveBuffer);
}

void SpinrollProcessor::sumLiveSignal (const juce::AudioBuffer<float>& block)
{
    const auto& vinyl = getDeck().getVinylAdaptor();
    // An empty range contains no channel, so without active timecode all inputs are summed.
    const auto timecodeChannels =
        vinyl.isActive() ? juce::Range<int>::withStartAndLength (vinyl.getChannel(), 2) : juce::Range<int>();

    // The last argument keeps the memory reserved in prepareToPlay_internal(), so a block no
    // longer than announced allocates nothing.
    liveBuffer.setSize (2, block.getNumSamples(), false, false, true);
    liveBuffer.clear();

    // Even channels go left and odd ones right. With four inputs and timecode on 2 and 3, only 0
    // and 1 are summed; without timecode, left is 0 + 2 and right is 1 + 3. Channels beyond the
    // inputs exist for the outputs alone and are left out.
    for (int channel = 0; channel < juce::jmin (block.getNumChannels(), getTotalNumInputChannels()); ++channel)
        if (! timecodeChannels.contains (channel))
            liveBuffer.addFrom (channel % 2, 0, block, channel, 0, block.getNumSamples());
}

bool SpinrollProcessor::isAnyPlayerSounding() const noexcept
{
    // A player that is running but stands outside its sample must not keep the live input from
    // being heard.
    return std::ranges::any_of (samplePlayers,
                                [] (const auto* player) { return player->isPlaying() && player->PosIsInSample(); });
}

//==============================================================================
VinylAdaptor& SpinrollProcessor::getVinylAdaptor (int deckIndex) const
{
    // An index without a turntable falls back to the instrument's own deck, so the reference is
    // always valid.
    const auto* deck = deckManager.getTurntable (deckIndex);
    return (deck != nullptr ? *deck : getDeck()).getVinylAdaptor();
}

AudioNode* SpinrollProcessor::getVinylAudioNode() const
{
    return &getVinylAdaptor (0).getInputStrip();
}

TimecodeReader::VinylType SpinrollProcessor::getVinylControlType (int deckIndex) const
{
    return getVinylAdaptor (deckIndex).getType();
}

int SpinrollProcessor::getVinylChansIndex (int deckIndex) const
{
    // Channels count singly and pairs by two: a pair that starts at channel 2 has index 1.
    return getVinylAdaptor (deckIndex).getChannel() / 2;
}

void SpinrollProcessor::setVinylControl (int deckIndex, TimecodeReader::VinylType type)
{
    auto& vinyl = getVinylAdaptor (deckIndex);
    vinyl.setEnabled (type > TimecodeReader::none);

    // The type "none" is not passed on as a type; it only disables the adaptor.
    if (vinyl.isEnabled())
        vinyl.setType (type);
}

//==============================================================================
void SpinrollProcessor::loadScene (juce::ValueTree scene)
{
    scene.getOrCreateChildWithName (scratchLaneType, nullptr);

    for (int index = 0; index < numPlayers; ++index)
    {
        // A press from before the load would otherwise wipe the clip that it restores.
        auto& requests = padRequests[(size_t) index];
        requests.snapshot = requests.clear = false;

        auto playerScene = getPlayerScene (scene, index);
        getPlayer (index).loadFromTree (playerScene);
        getPlayer (index).setPresetOwned (isPresetOwned());
    }

    deckManager.loadScene (scene);
}

void SpinrollProcessor::saveScene (juce::ValueTree scene)
{
    scene.getOrCreateChildWithName (scratchLaneType, nullptr);

    for (int index = 0; index < numPlayers; ++index)
    {
        auto& player = getPlayer (index);

        // When an admin saves a preset that belongs to another pack, clips from the user pack move
        // into that pack with it.
        if (shared->isUserAdmin() && player.getPack() == userPackName && getPack() != userPackName)
            player.setPack (getPack());

        // What is there describes the clip that the player had when the state was loaded.
        auto playerScene = getPlayerScene (scene, index);
        playerScene.removeAllProperties (nullptr);
        playerScene.removeAllChildren (nullptr);
        player.saveToTree (playerScene);
    }

    deckManager.saveScene (scene);
}

void SpinrollProcessor::loadSettings()
{
    const ScopedSettingsLock settingsLock;
    InternalPlugin::loadSettings();
    deckManager.loadSettings (getSettingsTree());
    shared->setTurntableManager (&deckManager);

    for (auto* player : samplePlayers)
    {
        player->linkToTurntable (0);
        player->loadSettings (getSettingsTree());
    }
}

void SpinrollProcessor::saveSettings()
{
    // The lock spans all the steps, as the deck manager, the players and the base class work on
    // the same settings. The base class saves last, after the others have written to the tree;
    // loadSettings() calls it first.
    const ScopedSettingsLock settingsLock;
    deckManager.saveSettings (getSettingsTree());

    for (auto* player : samplePlayers)
        player->saveSettings (getSettingsTree());

    InternalPlugin::saveSettings();
}

//==============================================================================
void SpinrollProcessor::globalFocusChanged()
{
    // exchange() returns the previous player, so a message goes out only when the focus has moved
    // to a different one. If no player has the focus, the last one is kept.
    for (auto* player : samplePlayers)
        if (player->isFocused() && focusedSampler.exchange (player) != player)
            sendChangeMessage();
}

void SpinrollProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);

    // The constructor subscribed playerListener to every player, so a player's own changes arrive
    // here and its icon follows the clip.
    for (int index = 0; index < numPlayers; ++index)
        if (source == &getPlayer (index))
            refreshPadIcon (index);
}

void SpinrollProcessor::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    InternalPlugin::valueTreePropertyChanged (tree, property);

    // Only a change to "owned" is passed on here; loadScene() hands the players either value.
    if (property == stateKeys::owned && tree[property])
        for (auto* player : samplePlayers)
            player->setPresetOwned (true);
}

} // namespace spinroll
