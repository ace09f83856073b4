/*
 * Checks LibraryManager against real files in the test's home folder: scanned folders, stored
 * metadata, menus, added records, downloads and the folder window. A test writes silent wave
 * files, lets a library scan them in the background and waits for the scan to finish before it
 * looks at sections, menus or searches. State passes between two libraries through what the first
 * leaves on disk.
 */
#include "online/LibraryManager.h"
#include "store_ui/LibraryFoldersPanel.h"
#include "support/Folders.h"
#include "support/LoopbackService.h"
#include "ui/UiFixtures.h"
#include "ui/widgets/Screen.h"

namespace spinroll::test
{
namespace
{
using Section = LibraryManager::Section;

// Only the length matters here, so the audio is silence at a low rate: 0.1 seconds make 800
// samples.
juce::File writeAudio (const juce::String& path, double seconds)
{
    constexpr double rate = 8000.0;
    return writeWav (homeFolder().getChildFile (path), toBuffer ({ silence (seconds, rate) }), rate);
}

// Scanning goes on after scanDirectory() returns, so results may be read only after this wait. A
// failed ASSERT_TRUE leaves this helper but not the test that called it.
void scan (LibraryManager& library, const juce::String& folder)
{
    library.scanDirectory (homeFolder().getChildFile (folder));
    ASSERT_TRUE (waitUntil ([&] { return ! library.isScanning(); }));
}

/** The names of the library's items that a menu's entries lead to, in the menu's order. */
juce::String namesBehind (const juce::PopupMenu& menu, const LibraryManager& library)
{
    juce::StringArray names;

    // The iterator also enters submenus. Entries with id 0 cannot be chosen and are skipped; the
    // others carry menuIdBase plus the asset number, so the id menuIdBase + 2 leads to asset 2.
    for (juce::PopupMenu::MenuItemIterator entries (menu, true); entries.next();)
        if (const auto id = entries.getItem().itemID; id > 0)
            names.add (library.getAssetNumber (id - LibraryManager::menuIdBase)["name"]);

    return names.joinIntoString (" ");
}
} // namespace

TEST (Library, SortsAScannedFolderIntoSamplesAndTracksAndRemembersIt)
{
    const auto kick = writeAudio ("music/drums/kick.wav", 0.1);
    // These two lengths lie on either side of the border: 59.9 seconds must count as a sample,
    // exactly 60.0 as a track.
    writeAudio ("music/almost.wav", 59.9);
    writeAudio ("music/song.wav", 60.0);
    homeFolder().getChildFile ("music/broken.wav").replaceWithText ("not audio");
    // The link inside drums points back at music, so a scan that followed it blindly would go
    // round in circles.
    homeFolder().getChildFile ("music").createSymbolicLink (homeFolder().getChildFile ("music/drums/loop"), false);

    {
        // This library is gone before the next one is made, so the checks below see what was
        // stored. The second scan of the same folder must add neither a directory nor items.
        LibraryManager library;
        scan (library, "music");
        scan (library, "music");
        EXPECT_TRUE (library.updateItemWithPath (kick.getFullPathName(), { "scene", { { "bpm", 93 } } }));
    }

    LibraryManager library;
    EXPECT_EQ (library.getDirectories().size(), 1);
    EXPECT_EQ (namesBehind (library.getSamplesMenu(), library), "kick almost");
    EXPECT_EQ (namesBehind (library.getTracksMenu(), library), "song");
    EXPECT_EQ (static_cast<int> (library.getItemWithPath (kick.getFullPathName())["bpm"]), 93);
    EXPECT_EQ (library.search (Section::samples, "KICK drums").size(), 1);
    // Three items are numbered from 1 to 3, which makes 0 and 4 the nearest invalid numbers.
    EXPECT_FALSE (library.getAssetNumber (0).isValid());
    EXPECT_FALSE (library.getAssetNumber (4).isValid());
}

TEST (Library, AnOpenMenuStaysValidAndARemovedFolderTakesOnlyItsOwnItems)
{
    writeAudio ("one/song.wav", 61.0);
    const auto snare = writeAudio ("two/snare.wav", 0.1);

    LibraryManager library;
    scan (library, "one");
    // The menu is taken before the second scan, and its ids must still lead to the same item
    // afterwards.
    const auto tracks = library.getTracksMenu();
    scan (library, "two");
    EXPECT_EQ (namesBehind (tracks, library), "song");

    library.removeDirectory (snare.getParentDirectory());
    EXPECT_FALSE (library.getItemWithPath (snare.getFullPathName()).isValid());
    EXPECT_EQ (library.getNumItems (Section::tracks), 1);
    EXPECT_TRUE (snare.existsAsFile());
}

TEST (Library, MergesRecordsAndSurvivesDamagedFiles)
{
    folders::library().createDirectory();
    // The damaged file must be in place before the library is constructed.
    folders::library().getChildFile ("Samples").replaceWithText ("damaged");

    LibraryManager library;
    // Two records with id 4 become one item holding both title and path, and the error record adds
    // nothing, hence a count of 1.
    library.addAsset ({ "answer", { { "id", 4 }, { "title", "Horn" } } });
    library.addAsset ({ "answer", { { "id", 4 }, { "audioFile", "/clips/horn.wav" } } });
    library.addAsset ({ "answer", { { "error", "no such clip" } } });
    EXPECT_EQ (library.getNumItems (Section::samples), 1);
    EXPECT_EQ (library.getItemWithPath ("/clips/horn.wav")["title"].toString(), "Horn");

    // The repeated User preset replaces or joins the first: three calls leave two presets.
    for (const auto* pack : { "User", "Core", "User" })
        library.addPreset (
            { "meta", { { "product_name", "Delay" }, { "preset_name", "Dub" }, { "pack", pack }, { "state", "00" } } });

    library.addPreset (juce::ValueTree ("parent"));
    EXPECT_EQ (library.getPresetPacks ("Delay"), juce::StringArray ("Core", "User"));
    EXPECT_EQ (library.getNumItems (Section::presets), 2);
    EXPECT_FALSE (library.search (Section::presets, "dub").getFirst().hasProperty ("state"));
}

TEST (Library, TakesInAudioThatItDownloadsEvenWithoutAService)
{
    LoopbackService server;
    service::setBaseAddress ({});
    server.serveFile ("clips/stab.wav", writeAudio ("source.wav", 0.5));

    LibraryManager library;
    // The link is absolute and comes from the server, so the download needs no base address.
    library.downloadFile (server.getUrl ("clips/stab.wav"));
    ASSERT_TRUE (waitUntil ([&] { return library.getNumItems (Section::samples) == 1; }));
    EXPECT_EQ (library.getAssetNumber (1)["path"].toString(),
               folders::downloads().getChildFile ("clips/stab.wav").getFullPathName());
}

using LibraryScreens = UiTest;

TEST_F (LibraryScreens, TheFolderWindowScansADroppedFolderAndRemovesIt)
{
    auto& library = shared->getLibrary();
    library.selectLibraryPaths();
    ASSERT_NE (findChild<LibraryFoldersPanel> (*findWindow<Screen>()), nullptr);
    FloatingWindows::closeAll();

    LibraryFoldersPanel panel (library);
    WindowRig window (panel);
    // A drop delivers path names, here that of the folder around the new file.
    panel.filesDropped ({ writeAudio ("Breaks/amen.wav", 1.0).getParentDirectory().getFullPathName() }, 0, 0);
    ASSERT_TRUE (waitUntil ([&] { return ! library.isScanning(); }));
    deliverMessages();
    EXPECT_EQ (library.getNumItems (Section::samples), 1);

    window.click ({ 100.0f, 18.0f });
    window.savePicture ("scan-for-audio");
    window.click (*findChild<juce::Button> (panel, "Remove"));
    EXPECT_EQ (library.getNumItems (Section::samples), 0);
}
} // namespace spinroll::test
