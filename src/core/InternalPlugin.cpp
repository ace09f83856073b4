/*
 * Builds up and takes down the base that every processor shares. The constructor sets up the base
 * parameters and announces the instance; initParams() then hands the finished parameter list to
 * the host, and setAsMasterProcessor() adds the effects chain and asks for the settings. Changes
 * in the base switches, the online client and the chain meet in changeListenerCallback(), which
 * reacts and passes them on as a change message. The destructor undoes this in a fixed order:
 * threads, registration, windows, settings, then the links to the host.
 */
#include "core/InternalPlugin.h"

#include "core/ModulatorList.h"
#include "core/PlugLoadSave.h"
#include "core/PresetLibrary.h"
#include "core/ProductVersion.h"
#include "effects_host/EffectsHost.h"
#include "effects_host/views/PluginListWindow.h"
#include "effects_host/views/PluginWindow.h"
#include "online/LibraryManager.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"
#include "ui/style/Icons.h"
#include "ui/widgets/FloatingWindows.h"
#include "ui/widgets/SettingsWindow.h"

namespace spinroll
{
namespace
{
// The least number of slots in a master's chain, and also how many slots getParameterName()
// searches.
constexpr int numMasterSlots = 4;

const juce::Colour enabledColour { 0xff7fe08a }, liveColour { 0xffff8a3d }, recordSyncColour { 0xffffd700 };

void setUpSwitch (MidiParam& parameter, Icon offIcon, Icon onIcon, juce::Colour colour)
{
    parameter.makeSwitch();
    parameter.getParam()->setIconPath (getIconPath (offIcon));
    parameter.getParam()->setOnIconPath (getIconPath (onIcon));
    parameter.getParam()->setColor (colour, false);
}
} // namespace

thread_local InternalPlugin* InternalPlugin::activeMasterPlugin = nullptr;

InternalPlugin::InternalPlugin (INTERNAL_PLUGIN_TYPE type)
    : InternalPlugin (BusesProperties()
                          .withInput ("In", juce::AudioChannelSet::stereo())
                          .withOutput ("Out", juce::AudioChannelSet::stereo()),
                      type)
{
}

// The getName() calls are qualified because a subclass's override cannot be reached during
// construction, so both nodes get this class's own name.
InternalPlugin::InternalPlugin (const BusesProperties& buses, INTERNAL_PLUGIN_TYPE type)
    : AudioPluginInstance (buses),
      inNode (InternalPlugin::getName()),
      outNode (InternalPlugin::getName()),
      enabled ({ .id = "intPlugEnabled", .value = 1.0f, .defaultValue = 1.0f }),
      mix ({ .id = "Mix", .end = 100.0f, .value = 100.0f, .defaultValue = 100.0f, .units = "%" }),
      live ("live"),
      recordLength ("none"),
      recordSync ("none"),
      activeMaster (activeMasterPlugin),
      pluginType (type),
      mods (std::make_unique<ModulatorList> (*this, modsChangedBroadcaster)),
      loadSave (std::make_unique<PlugLoadSave> (*this)),
      presets (std::make_unique<PresetLibrary> (*this))
{
    // JUCE makes the shared part of weak references on first use, which must not be left to racing threads.
    juce::ignoreUnused (juce::WeakReference<InternalPlugin> (this));

    setUpBaseParameters();
    // Current and target value are set together, so the first block does not start with a ramp.
    mixRamp.setCurrentAndTargetValue (1.0f);
    ownListener.listenTo ({ &live, &enabled, &recordLength, &recordSync, &api });
    shared->registerInstance (this);
}

InternalPlugin::~InternalPlugin()
{
    // A subclass must call stopLoadThreads() while its own members still exist.
    jassert (! isBusy());
    stopLoadThreads();

    shared->deregisterInstance (this);
    FloatingWindows::closeAllFor (*this);

    if (isMaster)
    {
        PluginWindow::closeAllCurrentlyOpenWindows();
        SettingsWindow::closeAllSettingsWindows();

        // This instance has been deregistered above, so only other masters count: with two of them
        // open, the first to go leaves the list window standing.
        if (std::ranges::none_of (shared->getInstances(), &InternalPlugin::isMasterProcessor))
            PluginListWindow::closeAll();

        // Settings that were never loaded are not saved, since that could replace the stored ones
        // with an empty tree. The call is qualified because the subclass part is already gone.
        if (areSettingsLoaded())
            InternalPlugin::saveSettings();
    }

    // Weak references to this processor turn null from here on, before its members are destroyed.
    masterReference.clear();
    api.stop();

    // The registered parameters belong to juce::AudioProcessor, and live on until its destructor. A host that still
    // hears them hears the end of any gesture that is open, as it would when it stopped listening.
    for (auto* parameter : getParams())
    {
        parameter->setHostListening (false);
        // The listener part of this object dies before the parameters do, so a link left from
        // initParams() would dangle.
        parameter->removeListener (this);
        parameter->getParamState().removeListener (this);
    }
}

// Runs twice for a subclass that calls it in its own destructor, as ~InternalPlugin() calls it
// again, so each step must bear repeating.
void InternalPlugin::stopLoadThreads()
{
    // Pending calls go first, as one of them could ask for new work, such as a default preset,
    // while the threads are being stopped.
    for (auto* call : { &loadAnnouncement, &defaultPresetRequest, &programChangeRequest, &gestureRecordingRequest })
        call->cancel();

    api.cancelAll();
    presets->stopThreads();
    loadSave->stop();
}

void InternalPlugin::setUpBaseParameters()
{
    enabled.setName ("Enabled");
    enabled.setSaveMode (MidiParam::SaveMode::hostAndSettings);
    setUpSwitch (enabled, Icon::powerIcon, Icon::powerOnIcon, enabledColour);

    live.setName ("Live");
    setUpSwitch (live, Icon::boltIcon, Icon::boltIcon, liveColour);
    setUpSwitch (recordSync, Icon::metronomeIcon, Icon::metronomeIcon, recordSyncColour);

    recordLength.setQProps (QuantizeType::beat, { 0.25f, 4.0f });
    recordLength.setBeatQuant (BeatQuantizations::straight);
    // Puts one measure at the centre of the control, matching the third of the five labels; a
    // linear range from 0.25 to 4 would have 2.125 there.
    recordLength.setSkewFactorFromMidPoint (1.0);
    recordLength.setParamValue (1.0f, false);
    recordLength.setValueLabels ({ "1/4", "1/2", "1", "2", "4" }, true);
    recordLength.setLabelPrefix ("1/");
}

void InternalPlugin::initParams()
{
    // Starts at the number already registered, so a repeated call adds only what is new: with 8
    // registered and 11 in the list, it takes 8, 9 and 10. This needs both lists to keep the same
    // order.
    for (auto index = getParameters().size(); index < (int) getParams().size(); ++index)
    {
        // Ownership passes to juce::AudioProcessor here, while param() goes on finding the
        // parameter at the same index.
        addHostedParameter (releaseParam (index));
        param (index).addListener (this);
        param (index).getParamState().addListener (this);
    }

    {
        // Room for one entry per parameter is made now, so that noting that many gestures later
        // does not allocate while the spin lock is held.
        const juce::SpinLock::ScopedLockType guard (gestureLock);
        gesturingParams.reserve (getParams().size());
        paramsToRecord.reserve (getParams().size());
    }

    // Shared by all instances in the module and never reset, so the user data is refreshed here at
    // most once.
    static std::atomic<bool> refreshingUserData { false };

    // The exchange comes last: an instance that still has the placeholder address does not use up
    // the single refresh, and of two racing threads only one gets it.
    if (! refreshingUserData && shared->getEmail() != UserData::placeholderEmail
        && ! refreshingUserData.exchange (true))
        refreshUserMeta (false);
}

void InternalPlugin::setAsMasterProcessor (bool shouldBeMaster)
{
    // The exchange returns the old role, so registering again happens only on the change from
    // member to master.
    if (isMaster.exchange (shouldBeMaster) != shouldBeMaster && shouldBeMaster)
        shared->registerInstance (this);

    // Reaches only the parameters in the list at this moment, so the list should be filled before
    // the call.
    for (auto* parameter : getParams())
    {
        parameter->setUsesModBuffer (shouldBeMaster);
        parameter->setFacesHost (shouldBeMaster);
    }

    // An existing chain is kept, also when the processor stops being the master and becomes it
    // again.
    if (shouldBeMaster && effectsHost == nullptr)
    {
        auto chain = std::make_unique<EffectsHost> (this);
        chain->setName ("FXHost");
        chain->setHostDisplayName ("Effects Host");

        for (auto count = chain->getNumSlots(); count < numMasterSlots; ++count)
            chain->addEffect();

        setEffectsHost (std::move (chain));
    }

    loadSettingsIfNeeded();
}

void InternalPlugin::setEffectsHost (std::unique_ptr<EffectsHost> chain)
{
    effectsHost = std::move (chain);

    if (effectsHost != nullptr)
        ownListener.listenTo ({ effectsHost.get() });
}

// The result tells whether there is a chain to take the effect, not whether the effect could be
// loaded.
bool InternalPlugin::loadEffect (std::unique_ptr<juce::PluginDescription> description)
{
    if (effectsHost != nullptr)
        effectsHost->loadEffect (std::move (description));

    return effectsHost != nullptr;
}

void InternalPlugin::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    // A host may withdraw its play head at any time, so it is read only by the master, and only inside a block.
    if (newPlayHead != nullptr && ! hasHadPlayHead.exchange (true) && effectsHost != nullptr)
        effectsHost->setPlayHead (getPlayHeadForMembers());

    // A null from the host reaches the base class unchanged only for the master; a member that has
    // had a play head falls back to the shared transport.
    AudioPluginInstance::setPlayHead (newPlayHead != nullptr || isMaster ? newPlayHead : getPlayHeadForMembers());
}

juce::AudioPlayHead* InternalPlugin::getPlayHeadForMembers() const noexcept
{
    return hasHadPlayHead ? &shared->getTransport() : nullptr;
}

void InternalPlugin::focus()
{
    if (isFocused())
        return;

    shared->setFocused (this);
    sendChangeMessage();
}

// Applies the mode directly; a change of the switch itself gets to applyLiveMode() through
// changeListenerCallback().
void InternalPlugin::setLiveMode (bool on)
{
    live.updateValue (on ? 1.0f : 0.0f, false);
    applyLiveMode();
}

void InternalPlugin::applyLiveMode()
{
    enabled.getParam()->setColor (live.isOn() ? liveColour : enabledColour, false);
    enabled.makeSwitch (live.isOn() ? MidiParam::PressMode::momentary : MidiParam::PressMode::toggle);
}

void InternalPlugin::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &api || source == &shared->getLibrary().getApi())
        APIAdaptorFinished();
    else if (source == &live)
        applyLiveMode();
    else if (effectsHost != nullptr && source == effectsHost.get() && hasHadPlayHead)
        effectsHost->setPlayHead (getPlayHeadForMembers());

    sendChangeMessage();
}

//==============================================================================
juce::Identifier InternalPlugin::getPlugID() const
{
    return toIdentifierText (getName());
}

float InternalPlugin::getPlugVersion() const
{
    // Not by way of the description, which also reads the channel counts that a host may be changing meanwhile.
    return juce::String (processorVersion).getFloatValue();
}

void InternalPlugin::fillInPluginDescription (juce::PluginDescription& description) const
{
    description.name = description.descriptiveName = description.fileOrIdentifier = getName();
    // JUCE builds a plug-in's identifier string from the name, this number and the format name, so
    // changing an enum value breaks the match with stored descriptions.
    description.uniqueId = (int) pluginType;
    description.lastFileModTime = {};
    description.pluginFormatName = nativeFormatName;
    description.manufacturerName = folders::makerName;
    description.category = nativeCategory;
    description.version = processorVersion;
    description.numInputChannels = getTotalNumInputChannels();
    description.numOutputChannels = getTotalNumOutputChannels();
    description.isInstrument = isInstrument();
}

bool InternalPlugin::isInstrument() const noexcept
{
    return getTotalNumInputChannels() == 0 || wrapperType == wrapperType_Standalone;
}

// Mono to mono and stereo to stereo pass; mono to stereo does not, nor does a layout without a
// main input, whose size is 0.
bool InternalPlugin::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto input = layout.getMainInputChannelSet();
    return input == layout.getMainOutputChannelSet() && input.size() >= 1 && input.size() <= 2;
}

const juce::String InternalPlugin::getParameterName (int index)
{
    const auto* parameter = getControlParameter (index);

    if (parameter == nullptr)
        return {};

    auto name = parameter->getName();

    // A parameter that belongs to a loaded effect gets that effect's name in front, so that "Mix"
    // of a plug-in called "Echo" reads "(Echo) Mix" and differs from the processor's own.
    for (int slot = 0; effectsHost != nullptr && slot < numMasterSlots; ++slot)
        if (const auto* plugin = effectsHost->getPlugin (slot))
            if (effectsHost->getPluginRef (slot)->indexOfParam (parameter) >= 0)
                name = "(" + plugin->getName() + ") " + name;

    return name;
}

} // namespace spinroll
