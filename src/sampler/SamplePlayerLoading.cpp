// Where the player's audio comes from: files, the library and the store.

#include "dsp/AudioFiles.h"
#include "effects_host/EffectsHost.h"
#include "online/DownloadLinks.h"
#include "online/LibraryManager.h"
#include "sampler/SamplePlayer.h"
#include "sampler/ScannerPresetUploader.h"
#include "support/SafeFiles.h"
#include "ui/frame/FramePanels.h"
#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
namespace
{
enum LoadMenuId
{
    openFileId = 217,
    scanId = 219,
    browseId = 220,
    uploadFolderId = 223
};

const juce::Identifier assetType { "asset" }, idKey { "id" }, packKey { "pack" }, ownedKey { "owned" },
    fileNameKey { "filename" }, pathKey { "path" }, titleKey { "title" }, artistKey { "artist" },
    loopStartKey { "loop_start" };

constexpr const char* previewSuffix = "_p";
constexpr int noAssetId = -1;

bool isPreview (const juce::File& file)
{
    // The test ignores the extension but not the case: "kick_p.mp3" is a preview, "kick_P.mp3" is
    // not.
    return file.getFileNameWithoutExtension().endsWith (previewSuffix);
}

/** The bought clip beside a preview, or juce::File(). */
juce::File findFullClip (const juce::File& file)
{
    // The two dropped characters are previewSuffix, so its length and this number must agree. For
    // "kick_p.mp3" the siblings kick.flac, kick.aiff, kick.aif and kick.wav are tried in that
    // order, and the first that exists is used.
    if (isPreview (file))
        for (const auto* extension : { ".flac", ".aiff", ".aif", ".wav" })
            if (const auto full =
                    file.getSiblingFile (file.getFileNameWithoutExtension().dropLastCharacters (2) + extension);
                full.existsAsFile())
                return full;

    return {};
}

int getIdOf (const juce::ValueTree& asset)
{
    // An invalid tree gives noAssetId too, so the result of getChildWithName can be passed in
    // without a check.
    return asset.getProperty (idKey, noAssetId);
}

void writeTags (juce::ValueTree& meta, const juce::StringPairArray& tags, const juce::String& baseName)
{
    const auto hasTags = tags.size() > 0;
    // TIT2, TPE1 and TALB are the ID3 frames for title, artist and album. A missing title falls
    // back to the base name; the album is left empty only when the file has no tags at all.
    meta.setProperty (titleKey, tags.getValue ("TIT2", baseName), nullptr)
        .setProperty (artistKey, tags.getValue ("TPE1", hasTags ? "unknown" : "Unknown"), nullptr)
        .setProperty ("album", tags.getValue ("TALB", hasTags ? "unknown" : ""), nullptr);

    // A loop start already in the metadata wins over the one in the file. Start and end are
    // written together, so they always come from the same source.
    if (tags.containsKey ("Loop0Start") && ! meta.hasProperty (loopStartKey))
        meta.setProperty (loopStartKey, tags["Loop0Start"], nullptr)
            .setProperty ("loop_end", tags["Loop0End"], nullptr);
}
/** A file that cannot be loaded leaves the clip as it is, and says so. */
bool canLoad (const juce::File& file)
{
    if (isReadableAudio (file))
        return true;

    displayMessageWindow ("Could not load " + file.getFileName());
    return false;
}
} // namespace

void SamplePlayer::loadAudio (juce::File file)
{
    if (! file.existsAsFile() || file == clip.getFile() || ! canLoad (file))
        return;

    // Content that goes by another name is cleared before the new file comes in. If the metadata
    // holds no file name, the asset's path stands in for it, and if that is empty too there is
    // nothing to clear.
    const auto currentName = getMetaProperty (fileNameKey, getAssetFile().getFullPathName()).toString();

    if (currentName.isNotEmpty() && currentName != file.getFileNameWithoutExtension())
        clear();

    if (const auto fullClip = findFullClip (file); fullClip != juce::File())
    {
        // The parameter is taken by value so that it can be swapped here: asking for a preview
        // loads the full clip when it lies beside it, and its presence marks the preset as owned.
        file = fullClip;
        setPresetOwned (true);
    }

    resetSampler();
    loadFileIntoClip (file);
}

void SamplePlayer::loadFileIntoClip (const juce::File& file)
{
    // Tested again although loadAudio has done so, because its file may since have become the full
    // clip, and because loadAssetIfEmpty comes here directly.
    if (! file.existsAsFile() || file == clip.getFile() || ! canLoad (file))
        return;

    // Covers the start of the load only. The clip announces the end with a change message, and
    // loadClipFinished then fills in the metadata.
    const ScopedReplacement replacement (*this);
    clip.loadFileToClip (file, false);
    setDirty (true);
}

void SamplePlayer::loadAudio (const juce::ValueTree& item)
{
    // A file on disk is preferred to any link. The absolute path test comes first because
    // juce::File must not be built from a relative path.
    for (const auto* key : { "audioFile", "path" })
        if (const auto path = item[key].toString();
            juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
            return loadAudio (juce::File (path));

    // The full download is preferred to the preview. An item with neither link is ignored.
    for (const auto* key : { "download_link", "preview_link" })
        if (const auto link = item[key].toString(); link.isNotEmpty())
            return loadLink (juce::URL (link));
}

void SamplePlayer::loadAudio (const juce::AudioBuffer<float>& samples)
{
    const ScopedReplacement replacement (*this);
    clip.clear();
    clip.setBuffer (samples);
    setDirty (true);
}

void SamplePlayer::loadLink (const juce::URL& link)
{
    const auto file = getLocalFileForDownload (link);

    // A file that is already there is loaded without a request. An empty juce::File stops the
    // request as well; otherwise the result arrives later in API_DownloadFinished.
    if (file.existsAsFile())
        loadDownloadedFile (file);
    else if (file != juce::File())
        api.download (link);
}

void SamplePlayer::loadDownloadedFile (const juce::File& file)
{
    if (! file.hasFileExtension (".fx"))
        return loadAudio (file);

    // The preset has to be added first, since loadPreset is given only its name and not the file.
    addPreset (file);
    loadPreset (file.getFileNameWithoutExtension(), false);
}

void SamplePlayer::setClipLength (int numSamples, bool discardContent)
{
    juce::AudioBuffer<float> samples (2, std::max (0, numSamples));
    // AudioBuffer does not zero its memory when created, so whatever copyTo leaves unfilled would
    // otherwise be noise instead of silence.
    samples.clear();

    // Begun only after the new buffer is allocated and cleared, which keeps the replacement short.
    const ScopedReplacement replacement (*this);

    if (! discardContent)
        clip.getMemory().copyTo (samples, 0);

    clip.getMemory().replace (std::move (samples), numSamples);
}

void SamplePlayer::refreshCache()
{
    clip.refreshFullRMS();
    sendChangeMessageSoon();
}

//==============================================================================
void SamplePlayer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    InternalPlugin::changeListenerCallback (source);

    if (source == &recordHelper)
    {
        recordFinished();
        refreshPresetMeta (false);
    }
    else if (source == &clip)
    {
        if (const auto refusal = clip.takeRefusal(); refusal.isNotEmpty())
            displayMessageWindow (refusal);

        // The clip also sends changes that have nothing to do with loading, and JUCE may merge
        // several messages into one. Comparing counts handles both: from 3 to 5 runs
        // loadClipFinished once, from 5 to 5 not at all.
        if (const auto numLoads = clip.getNumLoadsFinished(); std::exchange (numLoadsSeen, numLoads) != numLoads)
            loadClipFinished();

        sendChangeMessage();
    }
    else if (source == &shared->getLibrary().getApi())
    {
        // Once the clip is owned, a loaded preview is replaced by requesting the full audio.
        if (isAssetOwned() && loadedAudioIsPreview())
            api.downloadAudio (getAssetId(), {}, false);
    }
    else if (source == getEffectsHost())
    {
        sendChangeMessage();
    }
}

void SamplePlayer::loadClipFinished()
{
    const auto path = getLoadedFilePath();

    // Leaves early if another load has begun, or if the samples have no file behind them, as the
    // steps below read the file.
    if (clip.isLoading() || clip.getNumSamples() == 0 || recording || path.isEmpty())
        return;

    // A short load can end before the thread that started it has let go of the samples.
    {
        // Taken and released at once: only the wait matters, and the work below runs without the
        // lock.
        const juce::ScopedLock replacementHasEnded (replacementLock);
    }

    createBasicMetaData();

    if (isLoop())
        setToLikelyLoopLength (getClipLength());

    // Library details are added after the file's own, so the metadata already describes this file
    // when they arrive.
    if (const auto item = shared->getLibrary().getItemWithPath (path); item.isValid())
        addAssetMetaData (item, false);

    refreshAssetMeta (false);

    // Tracks start unlocked and loops locked; any other clip keeps its setting.
    if (isTrack() || isLoop())
        set (PlayerParam::syncLock, isTrack() ? 0.0f : 1.0f);

    refreshMode();
    checkOwnership();
}

void SamplePlayer::createBasicMetaData()
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto file = clip.getFile();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    // With no reader for the format, the metadata stays as it was.
    if (reader == nullptr)
        return;

    const auto baseName = toIdentifierText (file.getFileNameWithoutExtension());
    const auto seconds = (float) reader->lengthInSamples / getWorkingSampleRate();
    const auto& tags = reader->metadataValues;

    // The lambda captures locals by reference, so it must have run by the time editMetadata
    // returns.
    editMetadata (
        [&] (juce::ValueTree& meta)
        {
            // The file's tags go in first so that the fixed keys below overwrite a tag of the same
            // name. Names that XML would not accept are skipped, because ValueTree properties
            // become XML attributes when saved.
            for (const auto& tag : tags.getAllKeys())
                if (const auto key = toIdentifierText (tag); juce::XmlElement::isValidXmlName (key))
                    meta.setProperty (key, tags[tag], nullptr);

            meta.setProperty (fileNameKey, baseName, nullptr).setProperty (pathKey, file.getFullPathName(), nullptr);
            writeTags (meta, tags, baseName);
            meta.setProperty ("duration", seconds, nullptr).setProperty ("length", seconds, nullptr);
            meta.setProperty ("bpm", getBPM(), nullptr).setProperty ("tempo", getBPM(), nullptr);
        });
}

juce::String SamplePlayer::getLoadedFilePath() const
{
    // Gives an empty string both when the clip has no file and when its file has since been moved
    // or deleted.
    const auto file = clip.getFile();
    return file.existsAsFile() ? file.getFullPathName() : juce::String();
}

juce::String SamplePlayer::getTrackTitle() const
{
    return getMetaProperty (titleKey);
}

juce::String SamplePlayer::getTrackArtist() const
{
    return getMetaProperty (artistKey);
}

//==============================================================================
juce::PopupMenu SamplePlayer::getLoadMenu()
{
    juce::PopupMenu menu;
    menu.addSubMenu ("Samples", shared->getLibrary().getSamplesMenu(), true, copyIcon (Icon::sineIcon));
    menu.addSubMenu ("Tracks", shared->getLibrary().getTracksMenu(), true, copyIcon (Icon::vinylIcon));
    menu.addSeparator();

    for (const auto& [id, icon, text] : { std::tuple (openFileId, Icon::folderIcon, "Open File"),
                                          std::tuple (scanId, Icon::searchIcon, "Scan for Audio"),
                                          std::tuple (browseId, Icon::cloudIcon, "Browse Online") })
        CustomMenuItem::addTo (menu, id, icon, text, text);

    return menu;
}

void SamplePlayer::loadMenuCallback (int itemId)
{
    switch (itemId)
    {
        case openFileId: return triggerLoadDialog();
        case scanId: return shared->getLibrary().selectLibraryPaths();
        case browseId: return showPresetBrowser (*this, 1.25f);
        case uploadFolderId: scanAndUploadPresets(); return;

        default:
            // Library items are numbered from menuIdBase, so menuIdBase + 3 asks for asset number
            // 3. Other unlisted ids do nothing.
            if (itemId > LibraryManager::menuIdBase)
                loadAudio (shared->getLibrary().getAssetNumber (itemId - LibraryManager::menuIdBase));
    }
}

void SamplePlayer::triggerLoadDialog()
{
    using Browser = juce::FileBrowserComponent;
    // Kept in a member because launchAsync returns at once and the chooser must outlive the
    // dialog. Cancelling yields an empty juce::File, which loadAudio turns away.
    fileChooser = std::make_unique<juce::FileChooser> ("Load Audio", juce::File(), "*.wav;*.aif;*.aiff;*.mp3");
    fileChooser->launchAsync (Browser::openMode | Browser::canSelectFiles | Browser::canSelectDirectories,
                              [this] (const juce::FileChooser& chooser) { loadAudio (chooser.getResult()); });
}

ScannerPresetUploader& SamplePlayer::scanAndUploadPresets()
{
    // A running uploader is reused, and a finished one is replaced, which ends the life of any
    // reference returned earlier.
    if (uploader == nullptr || ! uploader->isThreadRunning())
        uploader = std::make_unique<ScannerPresetUploader> (*this);

    return *uploader;
}

//==============================================================================
bool SamplePlayer::loadedAudioIsPreview() const
{
    return isLoaded() && isPreview (clip.getFile());
}

void SamplePlayer::setPresetOwned (bool owned)
{
    setMetaProperty (ownedKey, owned);
    ownershipRequest.trigger();
}

void SamplePlayer::checkOwnership()
{
    const auto id = getIdOf (getCurrentMetadata().getChildWithName (assetType));

    // The full file is fetched only for an owned preview with a known id. It returns through
    // API_DownloadFinished and replaces the preview by way of loadAudio.
    if (! recording && loadedAudioIsPreview() && InternalPlugin::isPresetOwned() && id != noAssetId)
        api.downloadAudio (id, {}, true);
}

void SamplePlayer::refreshAssetMeta (bool synchronous)
{
    const auto asset = getCurrentMetadata().getChildWithName (assetType);

    // The id is preferred, and the file name is used only without one. The synchronous flag
    // affects just the lookup by id; API_InfoFinished adds the details from a reply.
    if (asset.hasProperty (idKey))
        api.getClipInfo (getIdOf (asset), synchronous, isPresetOwned());
    else if (const auto file = clip.getFile(); file.existsAsFile())
        api.getClipInfoForFilename (file.getFileName(), false, {});
}

void SamplePlayer::uploadAssets (bool)
{
    const auto asset = getCurrentMetadata().getChildWithName (assetType);

    // An asset with an id is not uploaded again. The pack comes from the asset, then from the
    // player's metadata, then from userPackName.
    if (const auto file = clip.getFile(); file.existsAsFile() && ! asset.hasProperty (idKey))
        api.uploadAudio (file, asset.getProperty (packKey, getMetaProperty (packKey, userPackName)), true);
}

void SamplePlayer::purchaseCurrentClip()
{
    // Goes through the library's adaptor, whose change messages make changeListenerCallback fetch
    // the full file of an owned clip.
    shared->getLibrary().getApi().purchaseAudioClip (getAssetId());
}

void SamplePlayer::API_InfoFinished (API_Adaptor::Response response)
{
    if (response.isFrom (Endpoint::clipInfo))
        addAssetMetaData (response.tree, false);
}

void SamplePlayer::API_DownloadFinished (API_Adaptor::Response response)
{
    if (response.isDownload())
        loadDownloadedFile (response.getDownloadedFile());
}

void SamplePlayer::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    InternalPlugin::valueTreePropertyChanged (tree, property);

    // The caller holds the trees' lock, and may be any thread.
    if (! tree.hasType (assetType) || getIdOf (tree) == noAssetId)
        return;

    // Work is only requested here, not done, because of that lock. A change of ownership triggers
    // both requests, any other change just the second.
    if (property.toString().equalsIgnoreCase (ownedKey))
        ownershipRequest.trigger();

    assetRequest.trigger();
}

void SamplePlayer::loadAssetIfEmpty()
{
    if (isLoaded() || clip.isLoading() || getAssetURL().isEmpty())
        return;

    // Bypasses loadAudio, which could clear or reset the player whose asset is being restored.
    if (const auto file = getAssetFile(); file.existsAsFile())
        loadFileIntoClip (file);
    else
        api.download (getAssetURL());
}
} // namespace spinroll
