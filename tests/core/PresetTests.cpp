/*
 * Exercises presets from saving to upload, with real preset files on disk as the state that links
 * one processor to the next. Short-lived processors write those files, and the processors under
 * test then list, load or scan them. Loads and scans run on after the call that starts them, so
 * the checks wait for idle, for a rendered condition or for the scanner to stop. The exact lists
 * and counts hold only if no other presets are in the folders at the start.
 */
#include "core/ProbeProcessor.h"
#include "online/LibraryManager.h"
#include "support/Folders.h"
#include "support/LoopbackService.h"

namespace spinroll::test
{
namespace
{
using Probe = ProbeProcessor;

// The processor is gone on return, so later code can reach the preset only through its file. A
// failed ASSERT_TRUE leaves this helper alone; the calling test carries on.
void savePreset (const juce::String& name, float level, const juce::String& pack = "User")
{
    Probe source;
    source.param (Probe::level).setParamValue (level);
    source.setMetaProperty ("name", name);
    source.setPack (pack);
    ASSERT_TRUE (source.saveCurrentPreset());
}

float levelOnceLoaded (Probe& processor)
{
    processor.waitUntilIdle();
    return processor.valueOf (Probe::level);
}
} // namespace

TEST (Presets, AreListedByPackLoadedSteppedThroughAndMarkedWhenEdited)
{
    savePreset ("Loud", 3.0f);
    savePreset ("Soft", 0.5f, "Studio");
    savePreset ("Default", 2.0f, "Studio");

    Probe master (true);
    TestHost host (master);
    // Names are sorted across packs, not in the order saved, which gives the indices used below:
    // Default 0, Loud 1, Soft 2.
    EXPECT_EQ (master.getPresetsList(), juce::StringArray ("Default", "Loud", "Soft"));
    EXPECT_EQ (master.getPresetPacks(), juce::StringArray ("Studio", "User"));
    EXPECT_EQ (master.getPresetsInPack ("User"), juce::StringArray ("Loud"));

    ASSERT_TRUE (host.renderUntil ([&] { return master.valueOf (Probe::level) == 2.0f; }));
    // Stepping back from Default at 0 wraps round to Soft at 2, hence 0.5. Soft is in Studio, so
    // it is not owned, while Loud in User is.
    master.prevPreset();
    EXPECT_EQ (levelOnceLoaded (master), 0.5f);
    EXPECT_FALSE (master.isPresetOwned());

    master.setPreset (1);
    EXPECT_EQ (levelOnceLoaded (master), 3.0f);
    EXPECT_TRUE (master.isPresetOwned());
    EXPECT_FALSE (master.isPresetEdited());
    master.param (Probe::depth).setParamValue (1.0f);
    EXPECT_TRUE (master.isPresetEdited());

    // All three programs are past the last index, 2, and each leaves remainder 2 when divided by
    // the three presets, so Soft is due whichever is handled last.
    for (const auto program : { 5, 8, 20 })
        host.addMidi (juce::MidiMessage::programChange (1, program));

    EXPECT_TRUE (host.renderUntil ([&] { return master.getCurrentPresetName() == "Soft"; }));

    Probe reopened;
    restore (reopened, stateOf (master));
    EXPECT_EQ (reopened.getCurrentPresetName(), "Soft");
    EXPECT_EQ (reopened.getPack(), "Studio");
}

TEST (Presets, ARestoredStateThatDiffersFromItsPresetIsMarkedUntilTheHostSavesIt)
{
    savePreset ("Loud", 3.0f);
    Probe original;
    original.loadPreset ("Loud", false);
    original.waitUntilIdle();
    ASSERT_FALSE (original.isPresetEdited());

    // The out strip is no parameter of the processor, so only the trees can tell.
    auto tree = juce::ValueTree::readFromData (stateOf (original).getData(), stateOf (original).getSize());
    tree.getOrCreateChildWithName ("outNode", nullptr).setProperty ("Volume", 0.25f, nullptr);
    juce::MemoryBlock edited;
    juce::MemoryOutputStream stream (edited, false);
    tree.writeToStream (stream);
    // Flushing trims the block to the bytes written; without it the state could end in unused
    // capacity.
    stream.flush();

    Probe reopened;
    restore (reopened, edited);
    reopened.waitUntilIdle();
    EXPECT_EQ (reopened.getCurrentPresetName(), "Loud");
    EXPECT_TRUE (reopened.isPresetEdited());

    // Called for its side effect: handing the state to the host clears the mark, so the result is
    // dropped.
    stateOf (reopened);
    EXPECT_FALSE (reopened.isPresetEdited());

    // A host's state carries more than the preset file, which is no edit: the session, and what only a host keeps.
    for (const bool asMaster : { false, true })
    {
        SCOPED_TRACE (asMaster);
        Probe restored (asMaster);
        restore (restored, stateOf (original));
        restored.waitUntilIdle();
        EXPECT_EQ (restored.getCurrentPresetName(), "Loud");
        EXPECT_FALSE (restored.isPresetEdited());
    }
}

TEST (Presets, OneThatIsMissingOrDamagedChangesNothingAndIsSteppedOver)
{
    savePreset ("A", 2.0f);
    savePreset ("B", 0.5f);
    savePreset ("C", 3.0f);

    Probe processor;
    const auto damaged = processor.getPresetFile ("B");
    damaged.replaceWithText (damaged.loadFileAsString().replace ("state=\"", "state=\"00"));

    processor.loadPreset ("A", false);
    processor.loadPreset ("Nowhere", false);
    // This step reaches the damaged B, so A's name and level stay. The next one goes on from B's
    // place to C; counted from A again, it would never get past B.
    processor.nextPreset();
    EXPECT_EQ (levelOnceLoaded (processor), 2.0f);
    EXPECT_EQ (processor.getCurrentPresetName(), "A");

    processor.nextPreset();
    EXPECT_EQ (levelOnceLoaded (processor), 3.0f);
}

TEST (Presets, NoNameLeadsOutOfTheirFoldersAndAFailedSaveSaysSo)
{
    Probe processor;
    ASSERT_TRUE (processor.savePresetAs ("../../../Escape"));
    const auto file = processor.getPresetFile (processor.getCurrentPresetName());
    EXPECT_EQ (file.getParentDirectory(), folders::presets().getChildFile ("Probe 1/User"));

    // Seen from "Probe 1", "../Outside" is this existing file, so the empty result can't be put
    // down to a missing one.
    file.copyFileTo (folders::presets().getChildFile ("Outside.fx"));
    EXPECT_EQ (processor.getPresetFile ("../Outside"), juce::File());

    // A directory holding the preset's file name makes the write fail, and the current name must
    // then stay as it was.
    file.getSiblingFile ("Blocked.fx").createDirectory();
    EXPECT_FALSE (processor.savePresetAs ("Blocked"));
    EXPECT_EQ (processor.getCurrentPresetName(), "Escape");
}

TEST (Presets, TheSearcherFillsTheLibraryAndTheScannerFetchesPacksButSparesTheUsersOwn)
{
    savePreset ("Mine", 3.0f);
    savePreset ("Bought", 2.0f, "Studio");
    savePreset ("Served", 0.5f, "Elsewhere");
    // With the library gone, the search has to rebuild it from the folders, where Mine and Bought
    // remain once Served's folder is deleted: two items.
    folders::library().deleteRecursively();

    Probe processor;
    LoopbackService store;
    store.serveFile ("presets/download_preset/", processor.getPresetFile ("Served"));
    store.setReply (service::getUrl (Endpoint::packPresets).getSubPath(),
                    { R"({"results":[{"preset_name":"../New"}]})" });
    processor.getPresetFile ("Served").getParentDirectory().deleteRecursively();

    const auto finish = [&] { ASSERT_TRUE (waitUntil ([&] { return ! processor.isScanningPresets(); })); };
    processor.searchForPresets();
    finish();
    EXPECT_EQ (processor.shared->getLibrary().getNumItems (LibraryManager::Section::presets), 2);

    for (const auto mode : { InternalPlugin::ScanMode::refreshAll, InternalPlugin::ScanMode::downloadPackPresets })
    {
        processor.launchPresetScanner (mode);
        finish();
    }

    // Bought goes from 2.0 to 0.5, the level in the served file, while Mine in User keeps 3.0.
    processor.loadPreset ("Bought", false);
    EXPECT_EQ (levelOnceLoaded (processor), 0.5f);
    processor.loadPreset ("Mine", false);
    EXPECT_EQ (levelOnceLoaded (processor), 3.0f);
    // The search is recursive from above the pack folders, so a download named "../New" that
    // landed outside them would be counted here but not listed.
    EXPECT_EQ (folders::perUser().findChildFiles (juce::File::findFiles, true, "*.fx").size(),
               processor.getPresetsList().size());

    const auto countUploads = [&]
    {
        processor.launchPresetScanner (InternalPlugin::ScanMode::exportAllPacks);
        finish();
        return std::ranges::count (store.getRequests(), "presets/upload_preset/", &LoopbackService::Request::path);
    };

    // A count of 0 here means that the second count holds uploads of the second run only, even if
    // the store keeps old requests.
    EXPECT_EQ (countUploads(), 0);
    processor.shared->setAdministrators ({ "boss@example.com" });
    processor.shared->update_QM_UserData ({ "user", { { "id", 1 }, { "email", "boss@example.com" } } });
    EXPECT_EQ (countUploads(), processor.getPresetsInPack ("Studio").size());
}

} // namespace spinroll::test
