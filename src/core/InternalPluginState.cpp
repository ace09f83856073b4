/*
 * Turns the plugin's controls, modulators and session into a state for hosts and presets, takes
 * such states back in, and loads and saves its settings. Incoming data, whether wrapped XML, a
 * binary tree or a parent's tree, becomes a ValueTree that storeState() keeps at once, while
 * loadSave handles the loading; applyState() is what moves a tree into the controls. A save asks
 * loadSave for a pending state first, because the controls may not show it yet. Trees are guarded
 * by treesLock, settings by a lock of their own.
 */
#include "core/InternalPlugin.h"
#include "core/ModulatorList.h"
#include "core/PlugLoadSave.h"
#include "core/PresetFile.h"
#include "core/SettingsLock.h"
#include "core/StateKeys.h"
#include "effects_host/EffectsHost.h"
#include "support/PluginMessageThread.h"
#include "support/SafeFiles.h"
#include "support/TreeTools.h"

namespace spinroll
{
namespace
{
const juce::Identifier pluginNameKey { "pluginName" }, loadedKey { "loaded" }, armToRecKey { "armToRec" };

juce::Identifier favouriteKey (int slot)
{
    return "favorite" + juce::String (slot);
}

// Scene parameters go into every state, those of the host and settings only into one made for a
// host.
bool belongsInState (const MidiParam& parameter, bool forHost)
{
    const auto mode = parameter.getSaveMode();
    return mode == MidiParam::SaveMode::scene || (forHost && mode == MidiParam::SaveMode::hostAndSettings);
}

void removeSession (juce::ValueTree& tree)
{
    tree.removeChild (tree.getChildWithName (stateKeys::session), nullptr);
}

/** The text of what juce::AudioProcessor::copyXmlToBinary() writes; empty for any other data. */
std::string_view getXmlText (const void* data, int size)
{
    constexpr juce::uint32 xmlMagicNumber = 0x21324356;
    constexpr int headerSize = 8;

    // Anything that isn't longer than the header or lacks the magic number gives an empty view.
    // Otherwise 108 bytes give a view of 100, which points into the caller's data and must not
    // outlive it.
    if (data == nullptr || size <= headerSize || juce::ByteOrder::littleEndianInt (data) != xmlMagicNumber)
        return {};

    return { static_cast<const char*> (data) + headerSize, (size_t) (size - headerSize) };
}
} // namespace

bool InternalPlugin::isLoading() const
{
    return loadSave->isLoading() || (isMaster && effectsHost != nullptr && effectsHost->isLoading());
}

bool InternalPlugin::isSaving() const
{
    return loadSave->isSaving();
}

bool InternalPlugin::isBusy() const noexcept
{
    return loadSave->isBusy();
}

//==============================================================================
void InternalPlugin::getStateInformation (juce::MemoryBlock& data)
{
    // False makes the stream replace what the block held instead of appending to it.
    juce::MemoryOutputStream stream (data, false);
    SaveVar (true).writeToStream (stream);
}

juce::ValueTree InternalPlugin::SaveVar (bool forHost)
{
    juce::ValueTree tree;
    // Fills tree as a side effect, so a true answer also means that tree holds the pending state.
    const auto findPendingState = [&] { return (tree = loadSave->getPendingState()).isValid(); };
    const PlugLoadSave::ScopedAccess noLoadIsRunning (*loadSave, findPendingState);

    // Asked once more now that access is held, as a state may have become pending in the meantime.
    // Only without one is a snapshot built from the controls.
    if (! tree.isValid() && ! findPendingState())
    {
        {
            const juce::ScopedLock guard (treesLock);
            tree = juce::ValueTree (getPlugID());

            // Starting from the stored state keeps properties and children that nothing in
            // writeState() writes. A state of any other type is left out.
            if (state.hasType (getPlugID()) || state.hasType (stateKeys::state))
                tree.copyPropertiesAndChildrenFrom (state, nullptr);
        }

        writeState (tree, forHost, true);

        if (const auto name = getMetaProperty (stateKeys::name); ! name.isVoid())
            tree.setProperty (stateKeys::loadedPreset, name, nullptr);
    }

    // The stored state copied above may have come from a host with its session, which a preset
    // must not carry.
    if (! forHost)
        removeSession (tree);

    {
        const juce::ScopedLock guard (treesLock);
        preset = state.createCopy();
    }

    return tree;
}

void InternalPlugin::writeState (juce::ValueTree& tree, bool forHost, bool withModulators)
{
    if (forHost)
        saveSession (tree.getOrCreateChildWithName (stateKeys::session, nullptr));

    enabled.saveScene (tree);

    for (const auto* parameter : getParams())
        if (belongsInState (*parameter, forHost))
            parameter->saveScene (tree);

    inNode.saveScene (tree.getOrCreateChildWithName (stateKeys::inNode, nullptr));
    outNode.saveScene (tree.getOrCreateChildWithName (stateKeys::outNode, nullptr));

    if (withModulators)
        mods->saveTo (tree);

    // Runs last, on a tree that already holds the parameters, both nodes and any modulators.
    saveScene (tree);
}

std::unique_ptr<juce::XmlElement> InternalPlugin::SaveXml (bool withSession)
{
    const PlugLoadSave::ScopedAccess noLoadIsRunning (*loadSave);
    auto tree = loadSave->getPendingState();

    // Unlike SaveVar(), this puts the metadata at the root and leaves the modulators out.
    if (! tree.isValid())
    {
        tree = juce::ValueTree (getPlugID());
        tree.copyPropertiesAndChildrenFrom (getCurrentMetadata(), nullptr);
        writeState (tree, withSession, false);
    }

    return toXmlWhereLegal (tree);
}

void InternalPlugin::saveToTree (juce::ValueTree& parent)
{
    // The child's former contents are replaced, so saving twice into one parent doesn't pile up
    // old values.
    parent.getOrCreateChildWithName (getPlugID(), nullptr).copyPropertiesAndChildrenFrom (SaveVar (false), nullptr);

    const auto description = getCurrentMetadata();
    mergeProperties (parent, description, OnClash::keep);

    if (const auto asset = description.getChildWithName (stateKeys::asset); asset.isValid())
        replaceChild (parent, asset);
}

//==============================================================================
void InternalPlugin::setStateFromData (const void* data, int size, bool keepSession)
{
    // Set even if the data proves unreadable, so the default preset isn't loaded after a host has
    // handed over a state.
    presetOrStateLoaded = true;

    // Data without the XML header is read as a binary tree, with a negative size taken as 0.
    if (const auto xml = getXmlText (data, size); ! xml.empty())
        LoadXml (parseXmlSafely (xml.data(), xml.size()).get(), keepSession);
    else
        LoadVar (readTreeFromData (data, (size_t) juce::jmax (0, size)));
}

void InternalPlugin::LoadVar (const juce::ValueTree& tree, bool)
{
    if (! tree.isValid())
        return;

    // Metadata goes first, because acceptState() may start a load and applyState() checks the
    // current preset's name.
    takeMetaFromLoadedPreset (tree);
    acceptState (tree, true);
}

void InternalPlugin::LoadXml (const juce::XmlElement* xml, bool keepSession)
{
    auto tree = xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();

    if (! tree.isValid())
        return;

    updateLibraryMeta (tree);

    if (const auto asset = tree.getChildWithName (stateKeys::asset); asset.hasProperty (stateKeys::id))
        addAssetMetaData (asset, false);

    // Dropping the session has a second effect: applyState() then also skips the parameters that
    // are kept for the host.
    if (! keepSession)
        removeSession (tree);

    // A state without a version reads as 0 and so differs from any other version number.
    if (isMaster && (float) tree[stateKeys::productVersion] != getPlugVersion())
        refreshPresetMeta (false);

    acceptState (tree, false);
}

void InternalPlugin::loadFromTree (juce::ValueTree& parent)
{
    // Clearing first means that nothing of the former state remains if the parent has no child for
    // this plugin.
    clearMetaAndState();
    setMetadata (parent);
    updateLibraryMeta (parent);

    const auto tree = parent.getChildWithName (getPlugID());

    if (! tree.isValid())
        return;

    takeMetaFromLoadedPreset (tree);
    storeState (tree);

    // Only if joinOwnersLoad() declines the tree does this plugin start a load of its own.
    if (tree.getNumChildren() > 0 && ! loadSave->joinOwnersLoad (tree))
        loadSave->loadState (tree, true);
}

void InternalPlugin::storeState (const juce::ValueTree& tree)
{
    const juce::ScopedLock guard (treesLock);
    state = tree.createCopy();
    // Empty if the tree names no preset; stepPreset() then counts from the current one.
    requestedPreset = tree[stateKeys::loadedPreset].toString();
    presetOrStateLoaded = true;
    editWasAnnounced = false;
}

void InternalPlugin::acceptState (const juce::ValueTree& tree, bool afterFade)
{
    storeState (tree);

    // A tree without children is stored, but the controls keep their values.
    if (tree.getNumChildren() > 0)
        loadSave->loadState (tree, afterFade);
}

void InternalPlugin::takeMetaFromLoadedPreset (const juce::ValueTree& tree)
{
    const auto name = tree[stateKeys::loadedPreset].toString();

    // Say the tree names "B" and its file can't be read. If "B" is already current, its metadata
    // stays; if "A" is, a master drops A's metadata, while any other plugin keeps what it has.
    if (const auto file = name.isEmpty() ? std::nullopt : PresetFile::read (getPresetFile (name)))
        adoptPreset (*file);
    else if (name != getMetaProperty (stateKeys::name).toString() && isMaster)
        setMetadata (juce::ValueTree (stateKeys::presetType)); // What is loaded is no longer the preset from before.
}

void InternalPlugin::applyState (juce::ValueTree tree)
{
    const auto session = tree.getChildWithName (stateKeys::session);

    // A master leaves enabled as it is, although writeState() saves it there too.
    if (! isMaster)
        enabled.loadScene (tree);

    mods->loadFrom (tree);

    // The session's presence marks a host's state. A preset has none, so loading one leaves the
    // host and settings parameters untouched.
    for (auto* parameter : getParams())
        if (belongsInState (*parameter, session.isValid()))
            parameter->loadScene (tree);

    // A cancelled load stops here, with modulators and parameters already applied but the nodes,
    // session and own scene not.
    if (juce::Thread::currentThreadShouldExit())
        return;

    inNode.loadScene (tree.getOrCreateChildWithName (stateKeys::inNode, nullptr));
    outNode.loadScene (tree.getOrCreateChildWithName (stateKeys::outNode, nullptr));

    if (session.isValid())
        loadSession (session);

    loadScene (tree);

    if (! juce::Thread::currentThreadShouldExit() && getCurrentPresetName() == defaultPresetName)
        setPresetOwned (true);
}

void InternalPlugin::announceLoadedState()
{
    sendChangeMessage();

    // A host that is not processing may be taking its side down; it hears of the load when it listens again.
    if (isMaster && ! hostListening && isPluginsOwnMessageThread())
        return announcementHeld.store (true);

    updateHostDisplay (
        ChangeDetails().withLatencyChanged (true).withParameterInfoChanged (true).withProgramChanged (true));
}

//==============================================================================
void InternalPlugin::loadSettingsIfNeeded()
{
    // The exchange lets just the first call start the load, even if several threads arrive
    // together.
    if (isMaster && ! settingsAreWanted.exchange (true))
        loadSave->loadSettings();
}

bool InternalPlugin::waitForSettings (int timeoutMs) const
{
    const auto start = juce::Time::getMillisecondCounter();

    // The unsigned difference survives a wrap of the counter: from 4294967290 to 4 it is 10. A
    // negative timeout counts as 0, so the wait gives up at once if loading is still going on.
    while (loadSave->isLoadingSettings())
    {
        if (juce::Time::getMillisecondCounter() - start >= (juce::uint32) std::max (0, timeoutMs))
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

void InternalPlugin::applySettings()
{
    const MidiParam::ScopedHostSilence settingsAreNotTheHosts;
    // loadSettings() takes this lock again on the same thread, so it has to be re-entrant.
    const ScopedSettingsLock settingsLock;
    loadSettings();
    // A cancelled thread may have left before reading anything, so its settings don't count as
    // loaded.
    settingsAreLoaded = ! juce::Thread::currentThreadShouldExit();
}

void InternalPlugin::loadSettings()
{
    if (juce::Thread::currentThreadShouldExit())
        return;

    const ScopedSettingsLock settingsLock;
    settings = shared->getSettingsFor (getName());
    settings.setProperty (pluginNameKey, getName(), nullptr).setProperty (loadedKey, true, nullptr);

    live.loadScene (settings);
    applyLiveMode();
    // Without a stored value the present one stays.
    armToRec = settings.getProperty (armToRecKey, armToRec.load());

    ObjectWithParamArray::loadSettings (settings);
    settingsLoaded (settings);
}

void InternalPlugin::saveSettings()
{
    const ScopedSettingsLock settingsLock;

    // Writing each slot back through getFavorite() stores the program name for slots that were
    // never set, so they no longer depend on the fallback.
    for (int slot = 0; slot < numFavourites; ++slot)
        setFavorite (slot, getFavorite (slot));

    live.saveScene (settings);
    setSetting (armToRecKey, armToRec.load());
    ObjectWithParamArray::saveSettings (settings);

    // loadSettings() puts this name in; without it there is no telling which file to write, and
    // settings that were never loaded are not saved.
    if (! settings.hasProperty (pluginNameKey))
        return;

    // A folder in the file's place is the user's, and is never deleted: the settings then stay unsaved.
    writeTreeToFile (settings, MySharedData::getSettingsFile (settings[pluginNameKey]));
}

juce::var InternalPlugin::getSetting (const juce::Identifier& name, const juce::var& fallback) const
{
    const ScopedSettingsLock settingsLock;
    return settings.getProperty (name, fallback);
}

void InternalPlugin::setSetting (const juce::Identifier& name, const juce::var& value)
{
    const ScopedSettingsLock settingsLock;
    settings.setProperty (name, value, nullptr);

    // Mirrored in an atomic, which can be read without the settings lock.
    if (name == armToRecKey)
        armToRec = value;
}

juce::String InternalPlugin::getFavorite (int slot)
{
    return getSetting (favouriteKey (slot), getProgramName (slot));
}

void InternalPlugin::setFavorite (int slot, const juce::String& presetName)
{
    // A slot outside the range is ignored, so no stray keys end up in the settings.
    if (juce::isPositiveAndBelow (slot, numFavourites))
        setSetting (favouriteKey (slot), presetName);
}

} // namespace spinroll
