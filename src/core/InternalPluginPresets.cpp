/*
 * Loads, steps through, lists and writes presets, and decides whether the current one has been
 * edited. A load goes from the library's entry to the file, then to the metadata and the reference
 * copy in preset, and at last to acceptState, which stores the state and starts loading it. A save
 * takes the opposite way, from a snapshot to a file, and then makes what was written the new
 * reference. The trees state and preset and the last requested name are shared, so they are
 * touched under treesLock.
 */
#include "core/InternalPlugin.h"
#include "core/PlugLoadSave.h"
#include "core/PresetFile.h"
#include "core/PresetLibrary.h"
#include "core/StateKeys.h"
#include "support/SafeFiles.h"
#include "support/TreeTools.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{

void InternalPlugin::loadDefaultPresetIfNeeded()
{
    if (! presetOrStateLoaded && getCurrentPresetName().isEmpty())
        loadPreset (defaultPresetName, false);
}

void InternalPlugin::loadPreset (const juce::String& name, bool force)
{
    // Set before anything can fail, so that after a missing or damaged preset
    // loadDefaultPresetIfNeeded() still stays out of the way.
    presetOrStateLoaded = true;

    {
        // Noted before the lookup, since stepPreset() counts from this name even when the file
        // turns out to be unreadable.
        const juce::ScopedLock guard (treesLock);
        requestedPreset = name;
    }

    // Without force, asking for the current preset does nothing and leaves its edits alone.
    // setPreset() forces, so picking the same entry again reloads it.
    const auto entry = force || name != getCurrentPresetName() ? presets->find (name) : std::nullopt;

    if (! entry)
        return;

    auto file = PresetFile::read (entry->file);

    // A readable file whose state belongs to another plugin is refused just like an unreadable
    // one, before metadata or state change.
    if (! file || ! file->state.hasType (getPlugID()))
        return displayMessageWindow ("The preset \"" + name + "\" is damaged");

    // The library's pack replaces the one written in the file; an entry without a pack leaves the
    // file's own value.
    if (entry->pack.isNotEmpty())
        file->meta.setProperty (stateKeys::pack, entry->pack, nullptr);

    // storeState() reads the requested name back from this property, so it has to be in the tree
    // before acceptState() sees it.
    file->state.setProperty (stateKeys::loadedPreset, name, nullptr);
    adoptPreset (*file);
    acceptState (file->state, true);
}

void InternalPlugin::adoptPreset (const PresetFile& file)
{
    setMetadata (file.meta);

    const juce::ScopedLock guard (treesLock);
    // A ValueTree is a handle to shared data; the deep copy keeps later changes to the file's tree
    // out of the reference.
    preset = file.state.createCopy();
    editWasAnnounced = false;
}

void InternalPlugin::setPreset (int indexInList)
{
    if (const auto name = presets->getListedName (indexInList); name.isNotEmpty())
        loadPreset (name, true);
}

void InternalPlugin::stepPreset (int steps)
{
    const auto names = getPresetsList();

    if (names.isEmpty())
        return;

    // Counting from the last request steps over a damaged preset, which never becomes the current one.
    const auto from = [&]
    {
        const juce::ScopedLock guard (treesLock);
        return names.indexOf (names.contains (requestedPreset) ? requestedPreset : getCurrentPresetName());
    }();

    // Wraps at both ends: with 5 names, 4 + 1 gives 0 and 0 - 1 gives 4. If neither name is
    // listed, from is -1: a step of +1 gives the first name, and a step of -1 is used alone and
    // gives 4, the last, where -2 would have given 3.
    loadPreset (names[juce::negativeAwareModulo (from < 0 && steps < 0 ? steps : from + steps, names.size())], false);
}

//==============================================================================
bool InternalPlugin::saveCurrentPreset()
{
    auto description = getCurrentMetadata();
    description.setProperty (stateKeys::name, getCurrentPresetName(), nullptr);
    return writePreset (description);
}

void InternalPlugin::saveCurrentPresetInBackground()
{
    loadSave->savePreset();
}

bool InternalPlugin::savePresetAs (const juce::String& name)
{
    auto description = getCurrentMetadata();

    // The store's number belongs to the preset that this one started from.
    if (name != getCurrentPresetName() || getPack() != userPackName)
        description.removeProperty (stateKeys::id, nullptr);

    // With the pack set here, writePreset() aims at the user's pack, whichever pack the sound came
    // from.
    description.setProperty (stateKeys::name, name, nullptr).setProperty (stateKeys::pack, userPackName, nullptr);
    return writePreset (description);
}

bool InternalPlugin::writePreset (const juce::ValueTree& presetMeta)
{
    // The cleaned name is used for the file, the metadata and the loadedPreset property alike, so
    // that they agree.
    const auto name = makeSafeFileName (presetMeta[stateKeys::name]);
    const auto pack = presetMeta.getProperty (stateKeys::pack, userPackName).toString();

    // The metadata is copied because properties are added below, and false leaves the host's
    // session out of the preset.
    PresetFile content { presetMeta.createCopy(), SaveVar (false) };
    content.state.setProperty (stateKeys::loadedPreset, name, nullptr);
    content.meta.setProperty (stateKeys::name, name, nullptr)
        .setProperty (stateKeys::presetName, name, nullptr)
        .setProperty (stateKeys::pack, pack, nullptr)
        .setProperty (stateKeys::productName, getName(), nullptr)
        .setProperty (stateKeys::productVersion, juce::String (getPlugVersion(), 2), nullptr);

    // For another pack, an owned mark already in the metadata stays as it was.
    if (pack == userPackName)
        content.meta.setProperty (stateKeys::owned, true, nullptr);

    const auto file = presets->getFileToWrite (name, pack);

    if (! content.write (file))
    {
        displayMessageWindow ("The preset \"" + name + "\" could not be saved");
        return false;
    }

    // Reference and state now come from the same content. The controls already have these values,
    // so storeState() is enough and no load is started.
    adoptPreset (content);
    storeState (content.state);
    addPreset (file);
    loadAnnouncement.trigger();
    return true;
}

//==============================================================================
juce::StringArray InternalPlugin::getPresetsList()
{
    return presets->listNames();
}

juce::StringArray InternalPlugin::getPresetPacks()
{
    juce::StringArray packs;

    for (const auto& entry : presets->getEntries())
        if (entry.pack.isNotEmpty())
            packs.addIfNotAlreadyThere (entry.pack);

    // Natural order puts "Pack 2" before "Pack 10".
    packs.sortNatural();
    return packs;
}

juce::StringArray InternalPlugin::getPresetsInPack (const juce::String& pack)
{
    juce::StringArray names;

    for (const auto& entry : presets->getEntries())
        if (entry.pack == pack)
            names.add (entry.name);

    return names;
}

juce::File InternalPlugin::getPresetFile (const juce::String& name)
{
    return presets->find (name).value_or (PresetLibrary::Entry()).file;
}

juce::ValueTree InternalPlugin::getMetaForPreset (const juce::String& name)
{
    const auto entry = presets->find (name);
    const auto record = entry ? presets->readRecord (*entry) : juce::ValueTree();
    // Callers get a valid tree in any case, an empty one if the name is unknown or its record
    // can't be read.
    return record.isValid() ? record : juce::ValueTree (stateKeys::presetType);
}

void InternalPlugin::addPreset (const juce::File& file)
{
    // The rescan comes first because a file that was just written has no entry until then.
    for (const auto& entry : presets->rescan())
        if (entry.file == file)
            updateLibraryMeta (presets->readRecord (entry));
}

void InternalPlugin::refreshPresetsTree()
{
    presets->rescan();
}

void InternalPlugin::searchForPresets()
{
    presets->startSearcher();
}

void InternalPlugin::launchPresetScanner (ScanMode mode)
{
    presets->startScanner (mode);
}

bool InternalPlugin::isScanningPresets() const
{
    return presets->isScanning();
}

void InternalPlugin::refreshPreset()
{
    refreshPresetMeta (false);
    launchPresetScanner (ScanMode::refreshCurrent);
}

bool InternalPlugin::isPresetEdited() const
{
    // Measured on the 0 to 1 scale: on a linear range of 0 to 100, a move of 0.005 is ignored and
    // one of 0.05 counts.
    constexpr float smallestEdit = 1.0e-4f;
    static const juce::Identifier valueKey { "value" };
    const juce::ScopedLock guard (treesLock);

    const auto hasMoved = [this] (const MidiParam* parameter)
    {
        // A parameter that the preset doesn't hold gives a void value here, and is skipped below
        // rather than compared as 0.
        const auto stored = preset.getChildWithName (parameter->getId())[valueKey];

        return parameter->getSaveMode() == MidiParam::SaveMode::scene && ! parameter->isMetaParameter()
               && ! stored.isVoid()
               && std::abs (parameter->convertTo0to1 (stored) - parameter->getValue()) > smallestEdit;
    };

    // A host's state carries its session and the values that it keeps beside the preset; they are no edit.
    const auto onlyHostsKeep = [this] (const juce::Identifier& type)
    {
        return type == stateKeys::session
               || std::ranges::any_of (getParams(),
                                       [&] (const MidiParam* parameter) {
                                           return parameter->getSaveMode() == MidiParam::SaveMode::hostAndSettings
                                                  && parameter->getId() == type;
                                       });
    };

    // During a load or save the trees and controls may not match yet, and without a name there is
    // no preset to have edited.
    if (isBusy() || ! meta.hasProperty (stateKeys::name))
        return false;

    // The state tree changes only with a load or a restore, not with the controls; a scene parameter moved since then
    // marks the preset as well, or an edit made in the editor would never show.
    return ! isEquivalentApartFrom (state, preset, onlyHostsKeep) || std::ranges::any_of (getParams(), hasMoved);
}

void InternalPlugin::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier&)
{
    const auto isParameters = [&] (MidiParam* parameter) { return parameter->getParamState() == tree; };

    // The flag is tested first, so the costly comparison stops after one announcement, until
    // adoptPreset() or storeState() clears it.
    if (! editWasAnnounced && std::ranges::any_of (getParams(), isParameters) && isPresetEdited())
    {
        editWasAnnounced = true;
        sendChangeMessageSoon();
    }
}

} // namespace spinroll
