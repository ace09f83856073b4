// What the player keeps in a state and in the settings.

#include "effects_host/EffectsHost.h"
#include "online/LibraryManager.h"
#include "sampler/SamplePlayer.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"
#include "turntable/Turntable.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
namespace
{
// These names are the format of saved states: after a rename, the values in existing states are no
// longer found.
const juce::Identifier sceneType { "samplePlayer" }, playModeKey { "playMode" }, pathKey { "path" },
    fileToLoadKey { "fileToLoad" }, deckKey { "linkedTT" }, loopInKey { "loopPoint0" }, loopOutKey { "loopPoint1" },
    entryKey { "entranceType" }, soloEntryKey { "soloEntranceType" }, tempoEntryKey { "tempoEntranceType" };

/** Keeps two players from choosing the same free name. */
juce::CriticalSection recordedFilesLock;

juce::Identifier getCueKey (int cue)
{
    return "playPoint" + juce::String (cue);
}

// Each player has a child of its own, such as "samplePlayer0", so that players sharing a settings
// tree do not overwrite each other. It is created when missing, on loading too.
juce::ValueTree getSettingsChild (juce::ValueTree& settings, int playerIndex)
{
    return settings.getOrCreateChildWithName (sceneType.toString() + juce::String (playerIndex), nullptr);
}
} // namespace

// A ValueTree is a reference to shared data, so what is written here reaches the caller's tree.
void SamplePlayer::saveScene (juce::ValueTree scene)
{
    auto own = scene.getOrCreateChildWithName (sceneType, nullptr);
    getEffectsHost()->saveEffectsChain (own);
    envelope.saveScene (own);
    own.setProperty (playModeKey, (int) getPlayMode(), nullptr);

    // Unsaved samples get their file first, so that the upload and the clip's entry in the state
    // below can refer to it.
    saveUnsavedSamples();
    uploadAssets (false);
    own.removeProperty (fileToLoadKey, nullptr);
    clip.saveScene (own);

    const auto* linked = getLinkedTurntable();
    // Stored from 1 up, which leaves 0 for a player without a deck: the deck with index 0 is saved
    // as 1.
    own.setProperty (deckKey, linked != nullptr ? linked->getIndex() + 1 : 0, nullptr);

    for (int cue = numCues; --cue >= 0;)
        own.setProperty (getCueKey (cue), (double) getCuePoint (cue), nullptr);

    own.setProperty (loopOutKey, (double) loopOut.getParamValue(), nullptr)
        .setProperty (loopInKey, (double) loopIn.getParamValue(), nullptr)
        .setProperty (entryKey, entryType.load(), nullptr)
        .setProperty (soloEntryKey, soloEntryType.load(), nullptr)
        .setProperty (tempoEntryKey, tempoEntryType.load(), nullptr);

    if (const auto path = getLoadedFilePath(); path.isNotEmpty())
        shared->getLibrary().updateItemWithPath (path, own);
}

// Writes a file for samples that have changed, and also for unchanged ones whose clip has no file
// path.
void SamplePlayer::saveUnsavedSamples()
{
    const auto hasLostItsFile = hasSamples() && getLoadedFilePath().isEmpty();

    if (! clip.hasUnsavedChanges() && ! hasLostItsFile)
        return;

    const auto wanted = folders::storeMedia()
                            .getChildFile (juce::String (shared->getUserId()))
                            .getChildFile (makeSafeFileName (getMetaProperty ("pack"), userPackName))
                            .getChildFile (makeSafeFileName (getTrackTitle()) + ".wav");

    // Held until the file is written, since a name counts as taken only once its file exists. If
    // "take.wav" is there, JUCE offers "take (2).wav".
    const juce::ScopedLock choosingName (recordedFilesLock);

    // A failure is reported only if there are samples to lose; an empty clip passes silently.
    if (! clip.saveClipToFile (wanted.getNonexistentSibling()) && hasSamples())
        displayMessageWindow ("Could not save the recording of sampler " + juce::String (getIndex() + 1));
}

void SamplePlayer::loadScene (juce::ValueTree scene)
{
    {
        // The old clip goes first, in a scope of its own, so that the replacement has ended before
        // the rest is loaded.
        const ScopedReplacement replacement (*this);
        clip.clear();
    }

    // A loading thread that was told to stop leaves the player empty, with its other settings
    // untouched.
    if (juce::Thread::currentThreadShouldExit())
        return;

    // A button that was down when the state was saved is not down now.
    showOnButton (PlayerParam::clear, false);

    for (int cue = 0; cue < numCues; ++cue)
        showOnButton (PlayerParam::firstClearCue + cue, false);

    const auto own = scene.getOrCreateChildWithName (sceneType, nullptr);
    getEffectsHost()->loadEffectsChain (own);
    envelope.loadScene (own);
    loadMarkers (own);

    // A state without a mode keeps the present one, and a number outside the known modes becomes
    // OneShot.
    const auto mode = (int) own.getProperty (playModeKey, (int) getPlayMode());
    setPlayMode (juce::isPositiveAndNotGreaterThan (mode, (int) PlayMode::Track) ? (PlayMode) mode : PlayMode::OneShot);
    refreshMode();
    refreshState();
    clip.loadScene (own);

    // Only the name after the last slash is looked up; a path without a slash is used whole.
    const auto fileName = cleanFilePath (own[pathKey]).fromLastOccurrenceOf ("/", false, false);

    // Asked only if the clip has no asset id after loading, so that an id it already has is not
    // replaced.
    if (getAssetId() == -1 && fileName.isNotEmpty())
        if (const auto record = api.getClipInfoForFilename (fileName, true, {}); record.isValid())
            addAssetMetaData (record, false);

    loadAssetIfEmpty();
    sendChangeMessageSoon();
}

void SamplePlayer::loadMarkers (const juce::ValueTree& own)
{
    constexpr int numQuarterCues = 4;

    for (int cue = 0; cue < numCues; ++cue)
    {
        // A cue missing from the state keeps its present value.
        setCuePoint (cue, own.getProperty (getCueKey (cue), getCuePoint (cue)));

        // The first four cues fall back to 0, 0.25, 0.5 and 0.75; later ones may stay unset.
        if (cue < numQuarterCues && getCuePoint (cue) == unsetCue)
            setCuePoint (cue, (float) cue / (float) numQuarterCues);
    }

    // Unlike the cues, a missing loop point is read as 0, because an absent property converts to
    // that.
    loopOut.setParamValue (own[loopOutKey]);
    loopIn.setParamValue (own[loopInKey]);
    entryType = (int) own.getProperty (entryKey, entryType.load());
    // The cast to bool reduces a stored number to 0 or 1, and a missing one to 0.
    soloEntryType = (bool) own[soloEntryKey];
    tempoEntryType = (int) own.getProperty (tempoEntryKey, tempoEntryType.load());
}

void SamplePlayer::saveSettings (juce::ValueTree settings)
{
    const auto own = getSettingsChild (settings, getIndex());
    outNode.saveSettings (own);
    getEffectsHost()->saveMap (own);
    ObjectWithParamArray::saveSettings (own);
}

// Reads the same child that saveSettings writes, so the player's index must be the same on both
// occasions.
void SamplePlayer::loadSettings (juce::ValueTree settings)
{
    const auto own = getSettingsChild (settings, getIndex());
    outNode.loadSettings (own);
    getEffectsHost()->loadMap (own);
    ObjectWithParamArray::loadSettings (own);
}
} // namespace spinroll
