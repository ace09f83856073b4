/*
 * Checks what a player ends up holding when it is given files, links, presets or a saved state,
 * and what a scan of a folder uploads. Clips are tones written under the home folder, with lengths
 * chosen so that the length alone tells which one was loaded. A loopback service stands in for the
 * network and keeps the requests it gets, so a test can count downloads and uploads. Loading can
 * go on after the call returns, so the tests wait for its outcome before they go on.
 */
#include "online/DownloadLinks.h"
#include "sampler/ScannerPresetUploader.h"
#include "support/Folders.h"
#include "support/LoopbackService.h"
#include "support/WindowRig.h"
#include "turntable/Instrument.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll::test
{
namespace
{
juce::File writeTone (const juce::File& file, double seconds)
{
    return writeWav (file, stereo (sine (300.0, seconds)));
}

// Waits for an exact length in samples. A clip of the same length that is already loaded would
// satisfy it at once, so clear the player first when the same length is expected again.
[[nodiscard]] bool waitForClipOf (SamplePlayer& player, double seconds)
{
    return waitUntil ([&] { return player.getClipLength() == toSamples (seconds); });
}

// Matches the start of the path, so "media/" counts requests for whatever lies below it.
int countRequests (const LoopbackService& service, const juce::String& path)
{
    return (int) std::ranges::count_if (service.getRequests(),
                                        [&] (const auto& each) { return each.path.startsWith (path); });
}
} // namespace

TEST (PlayerLoading, DescribesAFileAndKeepsItWhenGivenNoFile)
{
    Instrument rig;
    rig.load (rig.player, sine (300.0, 3.0), "My Beat!.wav");
    // The title is the file's name without its extension, the space and the exclamation mark.
    EXPECT_EQ (rig.player.getTrackTitle(), "MyBeat");
    EXPECT_EQ ((float) rig.player.getMetaProperty ("duration"), 3.0f);
    // Three seconds at 80 beats a minute make four beats.
    EXPECT_EQ ((float) rig.player.getMetaProperty ("bpm"), 80.0f);

    // Neither a folder nor a missing file may replace the clip that is there.
    rig.player.loadAudio (homeFolder());
    rig.player.loadAudio (homeFolder().getChildFile ("missing.wav"));
    EXPECT_TRUE (rig.player.hasSamples());

    rig.set (rig.player, PlayerParam::clear, 1.0f);
    EXPECT_FALSE (rig.player.isLoaded());
    // The parameter works as a button: it clears the player and then reads off again.
    EXPECT_FALSE (rig.player.param (PlayerParam::clear).isOn());
    EXPECT_EQ (rig.player.getTrackTitle(), "");
}

TEST (PlayerLoading, AFileThatIsNotAudioChangesNothingAndSaysSo)
{
    Instrument rig;
    rig.load (rig.player, sine (300.0, 1.0), "beat.wav");

    // A window left from before would pass for the message that is awaited below. Deleting one
    // takes it out of the search, which ends the loop.
    while (auto* earlier = findWindow<DisplayWindow>())
        delete earlier;

    const auto notAudio = homeFolder().getChildFile ("notes.wav");

    // An empty file, a WAV header that breaks off before its format, and plain text.
    for (const auto* content : { "", "RIFF1234WAVEfmt ", "a shopping list, not a sound" })
    {
        SCOPED_TRACE (content);
        ASSERT_TRUE (notAudio.replaceWithText (content));

        for (const auto& load : std::vector<std::function<void()>> { [&] { rig.player.loadAudio (notAudio); },
                                                                     [&] { rig.player.loadFileIntoClip (notAudio); } })
        {
            load();
            settle();
            EXPECT_EQ (rig.player.getClipLength(), toSamples (1.0));
            EXPECT_EQ (rig.player.getTrackTitle(), "beat");
            EXPECT_EQ (rig.player.getLoadedFilePath(), homeFolder().getChildFile ("beat.wav").getFullPathName());

            ASSERT_TRUE (waitUntil ([] { return findWindow<DisplayWindow>() != nullptr; }));
            EXPECT_EQ (findWindow<DisplayWindow>()->getMessage(), "Could not load notes.wav");
            // Closed so that the next load has to open a window of its own.
            delete findWindow<DisplayWindow>();
        }
    }
}

TEST (PlayerLoading, APreviewGivesWayToTheFullClipBesideIt)
{
    Instrument rig;
    const auto preview = writeTone (homeFolder().getChildFile ("beat_p.wav"), 0.5);
    rig.player.loadAudio (preview);
    ASSERT_TRUE (waitForClipOf (rig.player, 0.5));
    EXPECT_FALSE (rig.player.isPresetOwned());

    rig.player.clear();
    writeTone (homeFolder().getChildFile ("beat.wav"), 1.0);
    // The same path as before, but the length of one second shows that the full clip was taken in
    // its place.
    rig.player.loadAudio (preview);
    ASSERT_TRUE (waitForClipOf (rig.player, 1.0));
    EXPECT_TRUE (rig.player.isPresetOwned());
}

TEST (PlayerLoading, ALinkIsDownloadedOnceAndNeverLeavesItsFolder)
{
    // Declared before the instrument, so it is destroyed after it and is there for as long as the
    // player may ask.
    LoopbackService service;
    service.serveFile ("media/beat.wav", writeTone (homeFolder().getChildFile ("served.wav"), 0.5));
    Instrument rig;

    for (int drop = 0; drop < 2; ++drop)
    {
        rig.player.loadLink (service.getUrl ("media/beat.wav"));
        ASSERT_TRUE (waitForClipOf (rig.player, 0.5));
        // Without this the second wait would be met by the first clip, whether or not the second
        // drop loaded anything.
        rig.player.clear();
    }

    EXPECT_EQ (countRequests (service, "media/"), 1);

    // The link's encoded dots stand for the parent folder, so this file lies just where the link
    // would lead. It has to exist, or a refusal would look the same as a file that wasn't found.
    writeTone (folders::downloads().getSiblingFile ("outside.wav"), 0.5);
    rig.player.loadLink (service.getUrl ("%2e%2e/outside.wav"));
    EXPECT_FALSE (rig.player.isLoading() || rig.player.isLoaded() || rig.player.isDownloading());
}

TEST (PlayerLoading, APresetLinkLoadsThePreset)
{
    LoopbackService service;
    Instrument rig;
    rig.load (rig.player, sine (300.0, 0.5));
    ASSERT_TRUE (rig.player.savePresetAs ("Stab"));

    const auto link = service::getPresetLink (rig.player.getName(), "Stab");
    const auto downloaded = getLocalFileForDownload (link);
    // Puts the preset where a download of the link would be kept. It is moved, not copied, so the
    // first player's preset folder no longer holds it.
    ASSERT_TRUE (rig.player.getPresetFile ("Stab").moveFileTo (downloaded));

    auto& second = rig.processor->getPlayer (1);
    second.loadLink (link);
    EXPECT_TRUE (rig.host.renderUntil ([&] { return second.getClipLength() == toSamples (0.5); }));
}

TEST (PlayerLoading, ARestoredClipIsDownloadedOnlyWhenItsFileIsGone)
{
    LoopbackService service;
    service.serveFile ("media/clip.wav", writeTone (homeFolder().getChildFile ("served.wav"), 1.0));
    Instrument rig;
    rig.load (rig.player, sine (300.0, 0.5));
    // Has to come before the state is saved, as the restore takes the link from there. The served
    // clip lasts one second and the local one half a second, so the length tells them apart.
    rig.player.addAssetMetaData (
        { "asset", { { "id", 7 }, { "download_link", service.getUrl ("media/clip.wav").toString (true) } } }, true);
    const auto state = rig.save();

    rig.restore (state);
    EXPECT_FALSE (rig.player.isDownloading());
    EXPECT_EQ (countRequests (service, "media/"), 0);
    EXPECT_EQ (rig.player.getClipLength(), toSamples (0.5));

    // With the file gone, the same state now has to fall back on its link.
    homeFolder().getChildFile ("clip.wav").deleteFile();
    rig.restore (state);
    EXPECT_TRUE (waitForClipOf (rig.player, 1.0));
}

TEST (ScannerPresetUploader, PublishesAFolderForAdministratorsOnly)
{
    LoopbackService service;
    service.setReply ("clip/upload_audio/", { R"({ "id": 42 })" });
    service.setReply ("presets/upload_preset/", { "{}" });
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    // Makes sure that the desktop is the one inside the test's home folder before anything is
    // written to it.
    ASSERT_TRUE (desktop.isAChildOf (homeFolder()));
    writeTone (desktop.getChildFile ("Sample Player/drums/Break Loop.wav"), 2.0);

    Instrument rig;
    const auto upload = [&]
    {
        auto& uploader = rig.player.scanAndUploadPresets();
        // Blocks are rendered during the wait, until the uploader's thread has ended and the
        // player has finished its work.
        EXPECT_TRUE (rig.host.renderUntil ([&] { return ! uploader.isThreadRunning() && ! rig.player.isBusy(); }));
    };

    // This user is signed in but not yet listed as an administrator, so the first scan must send
    // no audio.
    rig.player.shared->update_QM_UserData ({ "user", { { "id", 1 }, { "email", "boss@example.com" } } });
    upload();
    EXPECT_EQ (countRequests (service, "clip/upload_audio/"), 0);

    rig.player.shared->setAdministrators ({ "boss@example.com" });
    upload();
    // The preset's request is waited for, as it may arrive after the uploader's thread has ended.
    // One audio file makes one preset, named after the file.
    EXPECT_TRUE (waitUntil ([&] { return countRequests (service, "presets/upload_preset/") == 1; }));
    EXPECT_TRUE (rig.player.getPresetFile ("Break Loop").existsAsFile());
    EXPECT_EQ (rig.player.getPlayMode(), SamplePlayer::PlayMode::Loop);
}
} // namespace spinroll::test
