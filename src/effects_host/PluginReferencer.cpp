/*
 * Keeps what a slot should hold apart from what it holds. request() notes a description, raises a
 * counter and triggers an asynchronous update; refreshLoadedPlugin() carries out the latest
 * description and records the count that it saw. While the two counters differ the slot is
 * unsettled, and a save writes what was asked for. requestLock guards the description and both
 * counters, and methods that hold it call others that take it again, which relies on its being
 * recursive.
 */
#include "effects_host/PluginReferencer.h"

#include "core/InternalPlugin.h"
#include "effects_host/EffectsHost.h"
#include "effects_host/PluginIdentity.h"
#include "effects_host/QM_PluginFormatManager.h"
#include "effects_host/views/PluginWindow.h"

namespace spinroll
{
namespace
{
const juce::Identifier mapChild { "plugRefNode" };

// One order shared by all slots, atomic so that threads may set and read it without a lock.
std::atomic<juce::KnownPluginList::SortMethod> sortMethod { juce::KnownPluginList::sortByManufacturer };
} // namespace

PluginReferencer::PluginReferencer (EffectsHost* host, int number)
{
    effect = wrappers.add (new PluginEffect (host));

    if (host != nullptr)
        slotName = host->getHostDisplayName();

    for (int i = 0; i < PluginEffect::numInitialParams; ++i)
        addParam ("FX" + juce::String (number) + "." + juce::String (i)).setName ({});

    wrapperListener.listenTo ({ getEffect() });
}

PluginReferencer::~PluginReferencer()
{
    // Keeps message callbacks out while the listeners are removed and the wrappers released.
    const juce::MessageManagerLock messageLock (juce::Thread::getCurrentThread());
    cancelPendingUpdate();
    wrapperListener.cancel();

    for (auto* wrapper : wrappers)
        wrapper->removeChangeListener (this);

    effect = nullptr;
    wrappers.clear();
}

juce::AudioPluginInstance* PluginReferencer::getPlugin() const
{
    const auto* wrapper = getEffect();
    return wrapper != nullptr ? wrapper->getInstance() : nullptr;
}

InternalPlugin* PluginReferencer::getInternalPlugin() const
{
    const auto* wrapper = getEffect();
    return wrapper != nullptr ? wrapper->getInternalPlugin() : nullptr;
}

bool PluginReferencer::isLoaded() const noexcept
{
    const auto* wrapper = getEffect();
    return wrapper != nullptr && wrapper->isLoaded();
}

bool PluginReferencer::isLoading() const
{
    const auto* wrapper = getEffect();
    return wrapper != nullptr && wrapper->isLoading();
}

bool PluginReferencer::isFree() const
{
    // A request still under way counts as free if it asks for an empty slot. After a failed load
    // the counters are equal, so an empty slot is free again.
    const juce::ScopedLock scope (requestLock);
    return getEffect() != nullptr && ! isLoaded()
           && (numRequestsDone == numRequests || wantedDescription.uniqueId == 0);
}

void PluginReferencer::request (const juce::PluginDescription& description)
{
    const juce::ScopedLock scope (requestLock);
    wantedDescription = description;
    // Two requests before an update count twice, but just the later description is carried out.
    ++numRequests;
    triggerAsyncUpdate();
}

void PluginReferencer::loadPlugin (int menuResult, bool effects, bool instruments)
{
    juce::Array<juce::PluginDescription> offered;

    if (effects && instruments)
        offered = sharedData->getKnownPlugins().getTypes();
    else if (effects || instruments)
        offered = effects ? sharedData->getEffectsList() : sharedData->getInstrumentsList();

    // The menu result is an index into the offered list. A result that fits no entry gives -1, for
    // which the array returns a default description; its empty name ends the call below.
    loadPlugin (offered[juce::KnownPluginList::getIndexChosenByMenu (offered, menuResult)], true);
}

void PluginReferencer::loadPlugin (const juce::PluginDescription& description, bool freshStart)
{
    auto* wrapper = getEffect();

    if (wrapper == nullptr || description.name.isEmpty())
        return;

    // An internal effect without a type id is a stale entry of the list.
    if (isNative (description) && description.uniqueId == 0)
        sharedData->clearPluginList();

    // Held over both steps, so that a save on another thread cannot find the state cleared but the
    // old request still in force.
    const juce::ScopedLock scope (requestLock);

    if (freshStart)
    {
        wrapper->clearState();
        wrapper->getEnabledParam().setParamValue (1.0f);
    }

    request (description);
}

void PluginReferencer::removePlugin()
{
    const juce::ScopedLock scope (requestLock);

    if (auto* wrapper = getEffect())
    {
        wrapper->clearState();
        requestEmptySlot (*wrapper);
    }
}

void PluginReferencer::requestEmptySlot (PluginEffect& wrapper)
{
    if (isFree())
        return;

    // Turned off at once, so that the sound can fade while the removal waits for its update.
    wrapper.getEnabledParam().setParamValue (0.0f);
    request ({});
}

void PluginReferencer::refreshLoadedPlugin()
{
    auto* wrapper = getEffect();

    if (wrapper == nullptr)
        return;

    juce::PluginDescription wanted;
    int numRequestsSeen = 0;

    {
        // The request is copied so that the lock is free during a load, which may take long. A
        // request made after this triggers an update of its own.
        const juce::ScopedLock scope (requestLock);
        cancelPendingUpdate();
        wanted = wantedDescription;
        numRequestsSeen = numRequests;
    }

    if (wanted.uniqueId == 0)
    {
        destroyPlugin();
    }
    else if (holdWantedPlugin (*wrapper, wanted))
    {
        wrapper->refreshState();
        // Follows refreshState(), which has linked the wrapper's own list to the plug-in by then.
        linkToOtherParamArray (wrapper);
        sendChangeMessage();
    }
    else if (identifies (wrapper->getStoredScene()[pluginNameKey], wanted))
    {
        // What was here before belongs to another state; empty, the slot saves the scene that could not be loaded.
        destroyPlugin();
    }

    const juce::ScopedLock scope (requestLock);
    // Records the count seen at the start, not the present one: if request 4 arrives while 3 is
    // loading, 3 is stored and the slot stays unsettled. A failed load counts as done too.
    numRequestsDone = numRequestsSeen;
}

// A plug-in with the wanted id is kept, and the caller just applies the new scene to it. On false
// the slot is unchanged, and the caller decides whether the old plug-in may stay.
bool PluginReferencer::holdWantedPlugin (PluginEffect& wrapper, const juce::PluginDescription& wanted)
{
    if (wrapper.getUID() == wanted.uniqueId)
        return true;

    if (! isNative (wanted))
        return wrapper.loadPlugin (wanted, true);

    auto plugin = QM_PluginFormatManager::buildNativePlugin (wanted);

    if (plugin == nullptr)
        return false;

    wrapper.setPlugin (std::move (plugin));
    return true;
}

void PluginReferencer::adoptPlugin (std::unique_ptr<juce::AudioPluginInstance> instance)
{
    auto* wrapper = getEffect();

    if (wrapper == nullptr || instance == nullptr)
        return;

    wrapper->clearState();
    wrapper->getEnabledParam().setParamValue (1.0f);
    wrapper->setPlugin (std::move (instance));
    linkToOtherParamArray (wrapper);

    // The adopted plug-in settles the slot: a pending update is dropped, and the description and
    // counters are set as if it had been requested and loaded.
    const juce::ScopedLock scope (requestLock);
    cancelPendingUpdate();
    wantedDescription = wrapper->getLoadedPluginDesc();
    numRequestsDone = numRequests;
}

void PluginReferencer::destroyPlugin()
{
    if (! isLoaded())
        return;

    getEffect()->removePlugin();
    resetParameters();
    sendChangeMessage();
}

void PluginReferencer::resetParameters()
{
    linkToOtherParamArray (nullptr);

    for (int i = 0; i < getNumParams(); ++i)
        param (i).setName ("p." + juce::String (i));
}

void PluginReferencer::setPluginEffect (PluginEffect* newEffect)
{
    // The previous effect stays in wrappers, so without this its messages would go on arriving
    // here.
    if (auto* previous = getEffect())
        previous->removeChangeListener (this);

    if (newEffect != nullptr)
    {
        wrappers.addIfNotAlreadyThere (newEffect);
        newEffect->addChangeListener (this);
    }

    effect = newEffect;
    linkToOtherParamArray (newEffect);
    sendChangeMessage();
}

void PluginReferencer::changeListenerCallback (juce::ChangeBroadcaster*)
{
    const auto isOn = isLoaded() && getEffect()->getEnabledParam().isOn();

    for (auto* parameter : getParams())
        parameter->setEnabled (isOn);

    sendChangeMessage();
}

void PluginReferencer::loadScene (juce::ValueTree slotState)
{
    auto* wrapper = getEffect();

    if (wrapper == nullptr)
        return;

    const auto saved = findSavedPlugin (sharedData->getKnownPlugins(), slotState[pluginNameKey]);

    // Scene and request change together under the lock; refreshState() applies the scene once the
    // plug-in is there.
    const juce::ScopedLock scope (requestLock);
    wrapper->setStoredScene (slotState);

    if (! isLoaded())
        wrapper->getEnabledParam().setValue (0.0f);

    // If the plug-in is not found the slot is emptied, but the stored scene remains and
    // saveScene() can write it back.
    if (saved.has_value())
        request (*saved);
    else
        requestEmptySlot (*wrapper);
}

void PluginReferencer::saveScene (juce::ValueTree slotState)
{
    auto* wrapper = getEffect();

    if (wrapper == nullptr)
        return;

    // Unless the slot holds what it should, what it has been asked for is saved in its place.
    if (const juce::ScopedLock scope (requestLock); numRequestsDone != numRequests || ! isLoaded())
    {
        const auto stored = wrapper->getStoredScene();
        const auto storedName = stored[pluginNameKey].toString();
        const auto awaitsPlugin = numRequestsDone != numRequests && wantedDescription.uniqueId != 0;

        // A stored scene is copied if it belongs to the awaited plug-in, or if nothing is awaited
        // and the slot stayed empty, so settings of a plug-in that could not load survive a save.
        // A fresh load that is still awaited has no scene, so its identifier alone is written.
        if (awaitsPlugin ? identifies (storedName, wantedDescription) : storedName.isNotEmpty())
            slotState.copyPropertiesAndChildrenFrom (stored, nullptr);
        else if (awaitsPlugin)
            slotState.setProperty (pluginNameKey, wantedDescription.createIdentifierString(), nullptr);

        return;
    }

    // Runs without requestLock, whose scope ended with the if statement, so a slow plug-in does
    // not hold up new requests.
    wrapper->saveScene (slotState);
}

void PluginReferencer::saveMap (juce::ValueTree map)
{
    const auto node = map.getOrCreateChildWithName (mapChild, nullptr);

    if (auto* wrapper = getEffect())
        wrapper->saveMap (node);

    saveSettings (node);
}

void PluginReferencer::loadMap (juce::ValueTree map)
{
    const auto node = map.getOrCreateChildWithName (mapChild, nullptr);

    if (auto* wrapper = getEffect())
        wrapper->loadMap (node);

    loadSettings (node);
}

void PluginReferencer::showPlugUI()
{
    PluginWindow::getWindowFor (getPlugin(), false);
}

void PluginReferencer::setSortBy (juce::KnownPluginList::SortMethod method) noexcept
{
    sortMethod = method;
}

juce::KnownPluginList::SortMethod PluginReferencer::getSortBy() noexcept
{
    return sortMethod;
}
} // namespace spinroll
