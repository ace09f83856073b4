/*
 * Walks a desktop folder for audio files on a background thread and turns each one into an
 * uploaded clip with a matching preset. For each file it loads the audio into the player, uploads
 * the file, then writes the returned clip id into the player's metadata before saving and
 * uploading the preset. The steps run strictly in turn because they share the one player's state.
 * A failed step ends only that file's turn, whereas a missing login or folder ends the whole run.
 */
#include "sampler/ScannerPresetUploader.h"

#include "sampler/SamplePlayer.h"
#include "support/SafeFiles.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
namespace
{
constexpr const char* packName = "Sample Player";
constexpr int pollMs = 50;
} // namespace

ScannerPresetUploader::ScannerPresetUploader (SamplePlayer& playerToUse)
    : juce::Thread ("SP Scanner"), player (playerToUse)
{
    // The members are built before this body runs, so the new thread can use api at once.
    startThread();
}

ScannerPresetUploader::~ScannerPresetUploader()
{
    signalThreadShouldExit();

    // Cancelling is repeated every 50 ms, since the thread may begin another request after one
    // cancel and before it next reads the exit flag. The wait has no overall limit.
    do
    {
        api.cancelAll();
    } while (! waitForThreadToExit (pollMs));
}

void ScannerPresetUploader::run()
{
    const auto folder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory).getChildFile (packName);

    if (! player.shared->isUserAdmin())
        return displayMessageWindow ("Not Logged in");

    if (! folder.isDirectory())
        return displayMessageWindow ("NO SCAN DIR");

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.wav, *.mp3, *.aif, *.aiff"))
    {
        // Leaving here skips the change message, so listeners hear only of a scan that went
        // through the whole list.
        if (threadShouldExit())
            return;

        publish (file);
    }

    sendChangeMessage();
}

// Also returns when the thread is told to exit, so a return does not prove that the player is
// idle.
void ScannerPresetUploader::waitForPlayer()
{
    while ((player.isLoading() || player.isBusy()) && ! threadShouldExit())
        wait (pollMs);
}

void ScannerPresetUploader::publish (const juce::File& file)
{
    waitForPlayer();
    player.loadAudio (file);
    waitForPlayer();

    if (! player.hasSamples())
        return displayMessageWindow ("FAILED to load");

    // The whole path is searched, not just the file's name: "Drum Loops/kick.wav" counts as a loop
    // because of its folder.
    const auto isLoop = file.getFullPathName().containsIgnoreCase ("loop");
    player.setLooping (isLoop);

    if (isLoop)
        displayMessageWindow ("LOOP FOUND ");

    const auto name = file.getFileNameWithoutExtension();
    displayMessageWindow ("Uploading " + name);

    if (const auto answer = api.uploadAudio (file, packName, true); answer.hasProperty ("id"))
        publishPreset (makeSafeFileName (name), answer["id"]);
    else
        displayMessageWindow ("FAILED " + name);
}

void ScannerPresetUploader::publishPreset (const juce::String& name, const juce::var& clipId)
{
    player.editMetadata (
        [&] (juce::ValueTree& meta)
        {
            meta.setProperty ("name", name, nullptr)
                .setProperty ("preset_name", name, nullptr)
                .setProperty ("id", clipId, nullptr)
                .setProperty ("tags", "clean", nullptr)
                .setProperty ("preset_group", "default", nullptr)
                .setProperty ("product_name", player.getName(), nullptr)
                .setProperty ("product_version", juce::String (player.getPlugVersion(), 2), nullptr);
        });

    // Read only after the edit above, so that the library and the upload get the new name and clip
    // id.
    const auto meta = player.getCurrentMetadata();
    player.updateLibraryMeta (meta);

    if (! player.saveCurrentPreset())
        return displayMessageWindow ("FAILED " + name);

    const auto presetFile = player.getPresetFile (name);
    player.api.uploadPreset (meta, presetFile, false);
    player.addPreset (presetFile);
    player.refreshPresetsTree();
    player.loadPreset (name, false);
}
} // namespace spinroll
