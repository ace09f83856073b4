/*
 * Puts plug-ins into a slot, takes them out and carries their settings to and from saved trees. A
 * ready instance and one created from a description both end in hold(), which prepares the
 * newcomer before the old one is dropped, then exchanges and links it while the audio thread is
 * kept away. The instance is a shared pointer, so a save on another thread can finish with a
 * plug-in that the slot has already given up. The stored scene is kept apart from the plug-in
 * until refreshState() finds that the two belong together.
 */
#include "effects_host/PluginEffect.h"

#include "core/InternalPlugin.h"
#include "effects_host/EffectsHost.h"
#include "effects_host/ParameterMirrors.h"
#include "effects_host/PluginIdentity.h"
#include "effects_host/QM_PluginFormatManager.h"
#include "effects_host/views/EffectRowUI.h"
#include "effects_host/views/PluginWindow.h"
#include "ui/style/Icons.h"
#include "ui/widgets/FloatingWindows.h"

namespace spinroll
{
namespace
{
const juce::Identifier stateKey { "state" };
const juce::Identifier mapChild { "plugEffectNode" };

const auto enabledColour = juce::Colour (0xffffd700);
const auto liveColour = juce::Colour (0xffadd8e6);

/** A save on another thread may be the last to hold a plug-in, which still has to end on the message thread. */
void deleteOnMessageThread (juce::AudioPluginInstance* plugin)
{
    // Shared rather than unique, because the lambda goes into a std::function, which needs a
    // copyable capture.
    const std::shared_ptr<juce::AudioPluginInstance> owner (plugin);

    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        owner->releaseResources();
    else
        juce::MessageManager::callAsync ([owner] { owner->releaseResources(); });
}

/** The box is shown with a callback, which is what keeps it asynchronous: without one, a box may run a modal loop
    until it is closed, and a host would freeze inside the load. */
void reportLoadFailure (const juce::String& reason)
{
    // Off the message thread, or with no display, nothing is shown and the caller has only the
    // false result to go by.
    if (juce::MessageManager::existsAndIsCurrentThread()
        && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::WarningIcon)
                                          .withTitle ("Error")
                                          .withMessage ("Sorry, Plugin cannot load.\n\n" + reason)
                                          .withButton ("OK"),
                                      [] (int) {});
}

/** Asks for one stereo input bus, unless it is an instrument, and one stereo output bus: the buses past the main ones
    are turned off. A plug-in that refuses that is asked for stereo on its main buses alone, and one that refuses
    this too keeps the layout that it has. */
void requestStereo (juce::AudioPluginInstance& plugin, bool isInstrument)
{
    // Starting from the present layout keeps the number of buses, so only their channel sets
    // change.
    auto mainsInStereo = plugin.getBusesLayout();

    if (! isInstrument && ! mainsInStereo.inputBuses.isEmpty())
        mainsInStereo.inputBuses.set (0, juce::AudioChannelSet::stereo());

    if (! mainsInStereo.outputBuses.isEmpty())
        mainsInStereo.outputBuses.set (0, juce::AudioChannelSet::stereo());

    auto mainsAlone = mainsInStereo;

    // Counting from 1 spares the main bus. An effect with a side chain is first asked for stereo
    // plus a disabled bus, then for stereo plus whatever the side chain had.
    for (auto* buses : { &mainsAlone.inputBuses, &mainsAlone.outputBuses })
        for (int bus = 1; bus < buses->size(); ++bus)
            buses->set (bus, juce::AudioChannelSet::disabled());

    if (! plugin.setBusesLayout (mainsAlone))
        plugin.setBusesLayout (mainsInStereo);
}
} // namespace

// ownValues is filled after the three controls exist and before a plug-in can be linked, so it
// holds the slot's own values, to which dropInstance() later returns.
PluginEffect::PluginEffect (EffectsHost* chain)
    : host (chain),
      enabled (ParamSpec { .id = "enabled", .value = 1.0f, .defaultValue = 1.0f }),
      mix (ParamSpec { "Mix", 0.0f, 100.0f, 100.0f, 100.0f, "%" }),
      live ("Live"),
      ownValues { enabled.getParam(), mix.getParam(), live.getParam() }
{
    enabled.getParam()->setIconPath (getIconPath (Icon::powerIcon));
    enabled.getParam()->setOnIconPath (getIconPath (Icon::powerOnIcon));
    live.makeSwitch();
    live.getParam()->setIconPaths (getIconPath (Icon::boltIcon));
    live.getParam()->setColor (liveColour, false);
    applyLiveMode();

    for (int i = 0; i < numInitialParams; ++i)
        addParam ("plugEffectParam" + juce::String (i)).setName ("p" + juce::String (i));

    paramListener.listenTo ({ &enabled, &live });
}

PluginEffect::~PluginEffect()
{
    // Stops the plug-in's reports and closes its windows while the slot's members still exist.
    dropInstance();
}

bool PluginEffect::isNativeEffect() const
{
    return isNative (getLoadedPluginDesc());
}

juce::PluginDescription PluginEffect::getLoadedPluginDesc() const
{
    // The copy is made while the lock is held, since a swap may replace the description's strings
    // at the same time.
    const juce::ScopedLock scope (infoLock);
    return loadedDescription;
}

juce::String PluginEffect::getName() const
{
    const auto plugin = getSharedInstance();
    return plugin != nullptr ? plugin->getName() : "Effect";
}

bool PluginEffect::isLoading() const
{
    if (! isLoaded())
        return false;

    // While a block is being processed the lock is taken and the answer is false, even if a load
    // is under way. Either lock is enough to read internalInstance, which changes under both.
    const juce::ScopedTryLock scope (effectLock);
    return scope.isLocked() && internalInstance != nullptr && internalInstance->isLoading();
}

std::shared_ptr<juce::AudioPluginInstance> PluginEffect::getSharedInstance() const
{
    const juce::ScopedLock scope (infoLock);
    return instance;
}

InternalPlugin* PluginEffect::getInternalPlugin() const
{
    const juce::ScopedLock scope (infoLock);
    return internalInstance;
}

EffectsHost* PluginEffect::getHost() const
{
    return host.get();
}

int PluginEffect::getIndex() const
{
    for (int i = 0; host != nullptr && i < host->getNumSlots(); ++i)
        if (host->getEffect (i) == this)
            return i;

    return -1;
}

ParameterValueObject* PluginEffect::getParamAsValue (int index)
{
    // An empty slot gives null, although its list still has parameters.
    const auto* parameter = isLoaded() ? getControlParameter (index) : nullptr;
    return parameter != nullptr ? parameter->getParam() : nullptr;
}

void PluginEffect::setPlugin (std::unique_ptr<juce::AudioPluginInstance> newInstance)
{
    if (newInstance == nullptr)
        return;

    // Set before hold(), so that the audio thread never runs the effect without it.
    if (auto* effect = dynamic_cast<InternalPlugin*> (newInstance.get()))
        effect->processesMods = true;

    const auto description = newInstance->getPluginDescription();
    hold (std::move (newInstance), description);
    instance->updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

bool PluginEffect::loadPlugin (const juce::PluginDescription& description, bool shouldBeEnabled)
{
    // The plug-in already held is left as it is, its enabled state included.
    if (isLoaded() && description.createIdentifierString() == getLoadedPluginDesc().createIdentifierString())
        return true;

    juce::String error;
    auto plugin = QM_PluginFormatManager().createPluginInstance (description, error);

    if (plugin == nullptr || error.isNotEmpty())
    {
        reportLoadFailure (error);
        return false;
    }

    // Has to come before hold(), which prepares the plug-in and sizes the work buffer by its
    // channel count.
    requestStereo (*plugin, description.isInstrument);
    hold (std::move (plugin), description);
    // By now hold() has taken the control off any internal effect that was here before, so the
    // value cannot land in the old one.
    enabled.setParamValue (shouldBeEnabled ? 1.0f : 0.0f);
    return true;
}

// The slow preparation is done first, while the old plug-in still plays. From the drop to the end
// of the pause the slot passes its input on.
void PluginEffect::hold (std::unique_ptr<juce::AudioPluginInstance> newInstance,
                         const juce::PluginDescription& description)
{
    // The deleter travels with the pointer's copies, so whichever holder lets go last, the plug-in
    // ends by way of deleteOnMessageThread().
    const std::shared_ptr<juce::AudioPluginInstance> plugin (newInstance.release(), deleteOnMessageThread);
    const auto settings = getPlaySettings();
    prepareInstance (*plugin, settings);

    dropInstance();

    // Pauses are counted: if prepareToPlay() is called below, the count goes 1, 2, 1, and the
    // plug-in is first heard when it is back at 0.
    const ScopedPause pause (*this);
    sizeBuffersFor (*plugin, settings);
    exchangeInstance (plugin, description);

    // The chain may have been prepared meanwhile, on a thread that could not yet see this plug-in.
    if (const auto latest = getPlaySettings(); latest != settings)
        prepareToPlay (latest.sampleRate, latest.blockSize);

    plugin->addListener (this);
    linkParameters();
    // Undoes what removePlugin() did to the control.
    enabled.setEnabled (true);
    sendChangeMessage();
}

void PluginEffect::exchangeInstance (std::shared_ptr<juce::AudioPluginInstance> next,
                                     const juce::PluginDescription& description)
{
    // The effect lock is taken before the info lock; code that nested them the other way round
    // could deadlock with this. setPlayHead() below takes the effect lock again, which a
    // juce::CriticalSection allows on the same thread.
    const juce::ScopedLock audioScope (effectLock);
    const juce::ScopedLock infoScope (infoLock);

    cutWetSignal();
    // The old instance leaves in next, which outlives both scopes, so no plug-in is deleted under
    // the locks.
    instance.swap (next);
    internalInstance = dynamic_cast<InternalPlugin*> (instance.get());
    loadedDescription = description;
    loaded = instance != nullptr;
    // Storing the same play head again changes nothing, but the call also hands it to the new
    // instance.
    setPlayHead (playHeadOfChain);

    if (auto* chain = getHost())
        chain->noteSlotsChanged();
}

void PluginEffect::dropInstance()
{
    // This copy keeps the plug-in alive to the end of the method: the mirrors hold a reference to
    // it and are destroyed further down.
    const auto plugin = getSharedInstance();

    if (plugin == nullptr)
        return;

    // Editors must go before their processor does.
    PluginWindow::closeCurrentlyOpenWindowsFor (plugin.get());
    FloatingWindows::closeAllFor (*plugin);
    EffectRowUI::clearEffectRowsFor (plugin.get());

    // From here on the audio thread cannot reach the plug-in, so it can be suspended and let go
    // without a pause.
    exchangeInstance (nullptr, {});
    plugin->suspendProcessing (true);
    plugin->removeListener (this);

    // The next plug-in must not inherit this one's ranges, quantisation or modulation.
    mirrors.reset();
    linkToOtherParamArray (nullptr);

    // Relies on ownValues and getControls() having the same order: enabled, mix, live.
    for (size_t i = 0; i < ownValues.size(); ++i)
        getControls()[i]->setParam (ownValues[i].get());
}

void PluginEffect::removePlugin()
{
    if (! isLoaded())
        return;

    // Dropped first, so that the 0 below goes to the slot's own value and not into an internal
    // effect that shares the control.
    dropInstance();
    enabled.setParamValue (0.0f);
    enabled.setEnabled (false);
    sendChangeMessage();
}

// Runs in hold() and again in refreshState(), so it must bear repeating: the mirrors are made once
// per plug-in. An internal effect shares its parameters with the controls, while an external one
// leaves them on the slot's own values.
void PluginEffect::linkParameters()
{
    const auto plugin = getSharedInstance();

    if (plugin == nullptr)
        return;

    if (auto* effect = getInternalPlugin())
    {
        enabled.linkToParam (&effect->enabled, true);
        live.linkToParam (&effect->live, true);
        mix.linkToParam (&effect->mix, true);
        linkToOtherParamArray (effect);
        effect->sendChangeMessage();
    }
    else if (mirrors == nullptr)
    {
        mirrors = std::make_unique<ParameterMirrors> (*this, *plugin);
    }

    plugin->updateHostDisplay (ChangeDetails().withParameterInfoChanged (true));
}

void PluginEffect::refreshState()
{
    linkParameters();

    const auto scene = getStoredScene();
    auto* effect = getInternalPlugin();

    // An empty slot has a description with id 0, which matches no scene, and no internal effect,
    // so just the change message is sent.
    if (identifies (scene[pluginNameKey], getLoadedPluginDesc()))
        loadScene (scene);
    else if (effect != nullptr && effect->requestDefaultPreset)
        effect->loadPreset (InternalPlugin::defaultPresetName, false);

    sendChangeMessage();
}

void PluginEffect::loadScene (juce::ValueTree scene)
{
    const auto plugin = getSharedInstance();

    if (plugin == nullptr)
        return;

    for (auto* control : getControls())
        control->loadScene (scene);

    // Press mode and colour follow the live value just loaded, without waiting for the deferred
    // listener.
    applyLiveMode();

    juce::MemoryBlock state;
    state.loadFromHexString (scene[stateKey].toString());

    // Without a state in the scene, the controls have been set but the plug-in keeps its present
    // state.
    if (state.isEmpty())
        return;

    // An internal effect fades itself out for its load.
    if (getInternalPlugin() != nullptr)
    {
        plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        return;
    }

    // Waits for a running block to end; until the method returns, blocks then pass dry instead of
    // waiting for the plug-in.
    const ScopedPause pause (*this);
    plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    stateReader.remember (plugin, state);
    // An external plug-in has its mirrors from linkParameters(). Their values are out of date once
    // the state is in.
    mirrors->readFromPlugin();
}

void PluginEffect::saveScene (juce::ValueTree scene)
{
    for (const auto* control : getControls())
        control->saveScene (scene);

    std::shared_ptr<juce::AudioPluginInstance> plugin;
    juce::String identifier;

    // Plug-in and identifier are taken under one lock, so they belong together even if a swap
    // follows. The state is fetched after the lock is released, since that may take long.
    if (const juce::ScopedLock scope (infoLock); instance != nullptr)
    {
        plugin = instance;
        identifier = loadedDescription.createIdentifierString();
    }

    // An empty slot writes an empty identifier, which replaces a name left in the tree.
    scene.setProperty (pluginNameKey, identifier, nullptr);

    if (plugin == nullptr)
        return;

    juce::MemoryBlock state;

    if (dynamic_cast<InternalPlugin*> (plugin.get()) != nullptr)
        plugin->getStateInformation (state);
    else
        state = stateReader.read (plugin);

    // A group size of 1 puts a space between bytes, so 0x01 0xff becomes "01 ff".
    // loadFromHexString() skips the spaces.
    scene.setProperty (stateKey, juce::String::toHexString (state.getData(), static_cast<int> (state.getSize()), 1),
                       nullptr);
}

void PluginEffect::setStoredScene (const juce::ValueTree& scene)
{
    auto copy = scene.createCopy();

    const juce::ScopedLock scope (infoLock);
    // The old tree leaves in copy, which was declared before the lock and so is destroyed after
    // its release.
    std::swap (storedScene, copy);
}

juce::ValueTree PluginEffect::getStoredScene() const
{
    const juce::ScopedLock scope (infoLock);
    // A ValueTree is a reference to shared data, so handing out storedScene itself would let two
    // threads work on one tree.
    return storedScene.createCopy();
}

void PluginEffect::saveMap (juce::ValueTree map)
{
    const auto node = map.getOrCreateChildWithName (mapChild, nullptr);
    ObjectWithParamArray::saveSettings (node);

    for (const auto* control : getControls())
        control->saveSettings (node);
}

void PluginEffect::loadMap (juce::ValueTree map)
{
    // A map without this child gets an empty one, so the settings are then loaded from a node
    // without properties.
    const auto node = map.getOrCreateChildWithName (mapChild, nullptr);
    ObjectWithParamArray::loadSettings (node);

    for (auto* control : getControls())
        control->loadSettings (node);
}

void PluginEffect::setLiveMode (bool isLive)
{
    live.updateValue (isLive ? 1.0f : 0.0f, false);
    applyLiveMode();
}

void PluginEffect::applyLiveMode()
{
    enabled.makeSwitch (live.isOn() ? MidiParam::PressMode::momentary : MidiParam::PressMode::toggle);
    enabled.getParam()->setColor (live.isOn() ? liveColour : enabledColour, false);
    // This can come back to changeListenerCallback() with enabled as its source. That takes the
    // other branch, so the two methods do not set each other off endlessly.
    enabled.sendChangeMessage();
}

void PluginEffect::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &live)
    {
        applyLiveMode();
        return;
    }

    // Switching the effect off also disables the parameters in its list.
    for (auto* parameter : getParams())
        parameter->setEnabled (enabled.isOn());
}
} // namespace spinroll
