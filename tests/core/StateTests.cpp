/*
 * Takes processor state through saving, restoring and damage, then does the same for the settings
 * file and the file helpers. Loads run beside the caller, so the tests restore, wait until the
 * processor is idle and then read values. Where the time during a load matters, the probe's onLoad
 * hook blocks and holds the load open. The settings tests rely on one master instance writing a
 * file that the next one reads.
 */
#include "core/ProbeProcessor.h"
#include "modulation/AutoMod.h"
#include "support/Mutation.h"
#include "support/SafeFiles.h"

namespace spinroll::test
{
namespace
{
using Probe = ProbeProcessor;

// Gives the state of a short-lived probe in which Level alone was moved from its default, so a
// test can tell by that one value which state was loaded.
juce::MemoryBlock stateWithLevel (float level)
{
    Probe source;
    source.param (Probe::level).setParamValue (level);
    return stateOf (source);
}
} // namespace

TEST (State, ComesBackWithNoAudioRunningAndRespectsTheSaveModes)
{
    Probe source;

    // Each parameter leaves its default, so one that reads 0 after the restore was left out of the
    // state and did not merely happen to match.
    for (auto* parameter : source.getParams())
        parameter->setParamValue (2.0f);

    source.outNode.volume.setParamValue (-3.0f);
    source.setNumMods (10);
    // Slot 9 is the last of ten, so it comes back only if the number of modulators is restored as
    // well.
    source.setMod (9, ModType::adsr);
    source.param (Probe::depth).getParam()->setModScalar (9, 0.5f);

    Probe fromHost;
    restore (fromHost, stateOf (source));
    fromHost.waitUntilIdle();
    EXPECT_EQ (fromHost.valueOf (Probe::level), 2.0f);
    EXPECT_EQ (fromHost.valueOf (Probe::hostOnly), 2.0f);
    EXPECT_EQ (fromHost.valueOf (Probe::settingsOnly), 0.0f);
    EXPECT_EQ (fromHost.outNode.volume.getParamValue(), -3.0f);
    EXPECT_EQ (fromHost.getMod (9)->getType(), ModType::adsr);
    EXPECT_EQ (fromHost.param (Probe::depth).getParam()->getModScalar (9), 0.5f);

    // What is saved for a preset is no host state, although it started as one.
    Probe fromPreset;
    // The argument false asks for what a preset holds. Host Only is 2 in the source but must come
    // back as its default 0.
    fromPreset.LoadVar (fromHost.SaveVar (false));
    fromPreset.waitUntilIdle();
    EXPECT_EQ (fromPreset.valueOf (Probe::level), 2.0f);
    EXPECT_EQ (fromPreset.valueOf (Probe::hostOnly), 0.0f);
}

TEST (State, AnOlderOneHasFourModulatorsWhoseKindsAreToldByTheirContent)
{
    Probe processor;
    juce::MemoryBlock data;
    // Wraps the XML in the binary form that JUCE uses for host states. The tag has no space,
    // unlike the processor's name, since an XML name cannot contain one.
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML ("<Probe1><Level value='3'/><mod0><Attack/></mod0><mod2><Steps/></mod2></Probe1>"), data);

    restore (processor, data);
    processor.waitUntilIdle();
    EXPECT_EQ (processor.valueOf (Probe::level), 3.0f);
    // The text names just mod0 and mod2, but all four slots must exist. An Attack child makes an
    // ADSR and a Steps child a sequencer.
    ASSERT_EQ (processor.getNumMods(), 4);
    EXPECT_EQ (processor.getMod (0)->getType(), ModType::adsr);
    EXPECT_EQ (processor.getMod (2)->getType(), ModType::sequencer);
    EXPECT_EQ (processor.SaveXml (true)->getChildByName ("Level")->getDoubleAttribute ("value"), 3.0);
}

TEST (State, WhileItLoadsTheOutputIsDryAndASaveGivesItBack)
{
    // A member keeps its dry copy only while it may need one: for the fade around a load.
    for (const bool asMaster : { true, false })
    {
        SCOPED_TRACE (asMaster ? "master" : "member");
        // Declared before the processor, so the event still exists for as long as a load may be
        // waiting on it.
        juce::WaitableEvent loadMayEnd;
        Probe processor (asMaster);
        processor.param (Probe::level).setParamValue (4.0f);
        processor.onLoad = [&] { loadMayEnd.wait(); };

        TestHost host (processor, defaultRate, 32768);
        host.render (constant (0.1f, 2.0));
        // Blocks of 64 samples make each fade cross many block borders, where a jump would show.
        host.setBlockSizes ({ 64 });

        const auto state = stateWithLevel (2.0f);
        restore (processor, state);
        // The load is still held up, so the save must hand back the very bytes just restored and
        // not a mixture of old and new values.
        EXPECT_EQ (stateOf (processor), state);

        const auto fadeOut = host.render (constant (0.1f, 0.06));
        // An input of 0.1 at Level 4 starts at 0.4 and falls to the dry 0.1. The fade acts on the
        // 0.3 between them: with a tenth of it left, the output is 0.1 + 0.03 = 0.13.
        EXPECT_NEAR (fadeOut.front(), 0.4f, 1.0e-4f);
        EXPECT_NEAR (fadeOut[480], 0.1f + 0.3f * 0.1f, 2.0e-3f); // a fifth of the way down is -20 dB
        EXPECT_LT (largestStep (fadeOut), 2.0e-3);
        EXPECT_TRUE (processor.isLoading());
        // Once the fade is over the output is exactly the input, for as long as the load lasts.
        EXPECT_EQ (host.render (constant (0.1f, 0.1)).back(), 0.1f);
        EXPECT_EQ (stateOf (processor), state);

        loadMayEnd.signal();
        processor.waitUntilIdle();
        const auto fadeIn = host.render (constant (0.1f, 0.06));
        EXPECT_LT (largestStep (fadeIn), 2.0e-3);
        // The new Level of 2 gives 0.2, nearly reached when the fade ends and met exactly in the
        // next render.
        EXPECT_NEAR (fadeIn.back(), 0.2f, 1.0e-5f);
        EXPECT_EQ (host.render (constant (0.1f, 0.1)).back(), 0.2f);
    }
}

TEST (State, AProcessorDestroyedDuringASlowLoadWaitsForItWithItsMembersAlive)
{
    /** Lives in the processor's load hook, a member of the processor's own class. */
    struct Sentinel
    {
        // All copies share one flag, and the end of any copy sets it. There is no move
        // constructor, so moving the lambda that holds a sentinel copies it too.
        std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>> (false);
        Sentinel() = default;
        Sentinel (const Sentinel&) = default;
        ~Sentinel() { *gone = true; }
    };

    std::atomic<bool> loading { false }, destroying { false }, finished { false }, membersAliveAtEnd { false };
    Sentinel sentinel;
    // Keeps the flag itself alive, so it can be read after the processor and its hook are gone.
    const auto memberGone = sentinel.gone;

    auto processor = std::make_unique<Probe>();
    processor->member = std::make_unique<Probe>();
    // The sentinel is captured by value and so lives inside onLoad; the rest is captured by
    // reference and stays in the test.
    processor->onLoad = [&, sentinel]
    {
        loading = true;

        while (! destroying)
            juce::Thread::sleep (1);

        // Longer than any stop would wait before giving up on a thread.
        juce::Thread::sleep (1500);
        membersAliveAtEnd = ! *sentinel.gone;
        finished = true;
    };

    *memberGone = false; // the copies made above have come and gone
    restore (*processor, stateWithLevel (2.0f));
    // Destruction may start only when the hook is running. Otherwise the load might be dropped
    // before it began, and nothing would be tested.
    ASSERT_TRUE (waitUntil ([&] { return loading.load(); }));

    destroying = true;
    // The hook sleeps on for 1.5 seconds after it is released, so this call has to wait for it
    // before the members go.
    processor.reset();

    EXPECT_TRUE (finished) << "the load was cut short";
    EXPECT_TRUE (membersAliveAtEnd);
    EXPECT_TRUE (*memberGone);
}

TEST (State, AMemberLoadsWithItsOwnerAndLeavesTheOwnersPropertiesAlone)
{
    Probe source, target;
    source.member = std::make_unique<Probe>();
    target.member = std::make_unique<Probe>();
    source.setNumMods (6);
    source.member->param (Probe::depth).setParamValue (42.0f);
    // The member is given the owner's scene tree to save to. Its count of 1 uses a name that could
    // clash with the owner's count of 6, which must come back unharmed.
    source.member->setMetaProperty ("numOfMods", 1);
    source.member->setMetaProperty ("title", "Inner");

    restore (target, stateOf (source));
    target.waitUntilIdle();
    EXPECT_EQ (target.member->valueOf (Probe::depth), 42.0f);
    EXPECT_EQ (target.member->getMetaProperty ("title"), "Inner");
    EXPECT_EQ (target.getNumMods(), 6);
}

TEST (State, RestoresAndSavesFromTwoThreadsWhileAudioRunsAndTheLastOneWins)
{
    const juce::MemoryBlock states[] { stateWithLevel (0.5f), stateWithLevel (2.0f) };
    Probe master (true);
    TestHost host (master, defaultRate, 128);
    // The audio thread renders without pause during all that follows, so loads and blocks meet as
    // often as possible.
    AudioThread audio (host, stereo (sine (440.0, 0.1)), AudioThread::Pace::flatOut);

    const auto churn = [&]
    {
        for (int round = 0; round < 30; ++round)
        {
            restore (master, states[round % 2]);

            // In every third round the load is waited out. In the others the next restore may
            // arrive while the last one is still loading.
            while (round % 3 == 0 && master.isBusy())
                std::this_thread::yield();

            EXPECT_FALSE (stateOf (master).isEmpty());
        }
    };

    std::thread other (churn);
    churn();
    other.join();

    // Both threads are done by now, so this restore is certainly the last one and its value must
    // win.
    restore (master, stateWithLevel (1.5f));
    master.waitUntilIdle();
    EXPECT_EQ (master.valueOf (Probe::level), 1.5f);
    EXPECT_TRUE (audio.wasAlwaysFinite());
}

TEST (State, DamagedDataChangesNothingOrLoadsButNeverCrashes)
{
    Probe processor;
    TestHost host (processor);
    processor.param (Probe::level).setParamValue (3.0f);
    const auto state = stateWithLevel (1.0f);

    const char endlessChildren[] { 'A', 0, 0, 4, -1, -1, -1, 127 };
    juce::MemoryBlock endlessNesting;

    // Each level holds one more inside it, so a reader that recursed without a limit would run out
    // of stack. The length is passed because the bytes contain zeros, at which a C string would
    // end.
    for (int level = 0; level < 100000; ++level)
        endlessNesting.append ("A\0\0\1\1", 5);

    for (const auto& data : { juce::MemoryBlock(), juce::MemoryBlock (state.getData(), state.getSize() / 2),
                              juce::MemoryBlock (endlessChildren, sizeof (endlessChildren)), endlessNesting })
    {
        restore (processor, data);
        // These blocks must be refused at once: no load starts, and Level keeps 3 instead of the 1
        // in the intact state.
        EXPECT_FALSE (processor.isBusy());
        EXPECT_EQ (processor.valueOf (Probe::level), 3.0f);
    }

    // A fixed seed gives the same damage in each run, so a failure can be repeated.
    juce::Random random (11);

    for (int round = 0; round < 200; ++round)
    {
        // A changed byte may leave a state that still loads, so no value is expected here, only
        // that the load ends and the output stays finite.
        restore (processor, mutateBytes (state, random));
        processor.waitUntilIdle();
    }

    EXPECT_TRUE (allFinite (host.render (noise (0.1))));
}

TEST (Settings, SurviveAnInstanceThatIsDestroyedAtOnceAndAStateThatArrivesMeanwhile)
{
    const auto state = stateWithLevel (2.0f);

    {
        // This master goes out of scope at the end of the block, and its settings have to be in
        // the file by then.
        Probe master (true);
        master.param (Probe::settingsOnly).setParamValue (7.0f);
        master.param (Probe::depth).setInverted (true);
        master.setFavorite (3, "Mine");
    }

    // Each temporary is destroyed in the same statement that makes it the master, with no wait for
    // its settings. It must not write its defaults over the stored ones.
    for (int round = 0; round < 10; ++round)
        Probe().setAsMasterProcessor (true);

    Probe master;
    // The role is set here and not through the constructor, which would wait until idle. The state
    // can so arrive while the settings are still loading.
    master.setAsMasterProcessor (true);
    restore (master, state);
    master.waitUntilIdle();

    // The 7 can come only from the settings, as a state does not carry this parameter, while Level
    // comes from the state.
    EXPECT_EQ (master.valueOf (Probe::settingsOnly), 7.0f);
    EXPECT_EQ (master.valueOf (Probe::level), 2.0f);
    EXPECT_TRUE (master.param (Probe::depth).isInverted());
    EXPECT_EQ (master.getFavorite (3), "Mine");
}

TEST (Settings, ADamagedFileIsKeptAsideAndAFolderInItsPlaceIsLeftAlone)
{
    const auto file = MySharedData::getSettingsFile ("Probe 1");
    const auto usersFile = file.getChildFile ("inside");
    // Creating a file inside also creates its parent, so a folder now stands where the settings
    // file belongs.
    usersFile.create();
    Probe (true).setFavorite (0, "Lost");
    EXPECT_TRUE (usersFile.existsAsFile());

    file.deleteRecursively();
    Probe (true).setFavorite (0, "Kept");
    juce::MemoryBlock good;
    ASSERT_TRUE (file.loadFileAsData (good));
    const auto aside = file.getSiblingFile (file.getFileName() + ".damaged");
    juce::Random random (5);

    for (int round = 0; round < 20; ++round)
    {
        const auto damaged = mutateBytes (good, random);
        file.replaceWithData (damaged.getData(), damaged.getSize());
        aside.deleteFile();
        Probe (true).setFavorite (0, "Again");

        // Whatever the damage was, the new instance must have been able to write its own
        // favourite.
        EXPECT_EQ (readTreeFromFile (file)["favorite0"], "Again");

        // Some damage leaves a readable tree. A copy is required only for data that cannot be
        // read.
        if (readTreeFromData (damaged.getData(), damaged.getSize()).isValid())
            continue;

        juce::MemoryBlock kept;
        EXPECT_TRUE (aside.loadFileAsData (kept));
        EXPECT_EQ (kept, damaged);
    }
}

TEST (SafeFiles, ALongNameInAnyScriptIsCutToWhatAFileSystemTakesAndAShortOneIsKept)
{
    const auto repeated = [] (const char* utf8, int times)
    { return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times); };

    // In UTF-8 these take 300, 280, 5000, 241 and 300 bytes. Common file systems allow 255 bytes
    // for a name, extension included, so counting characters would not do.
    for (const auto& name : { repeated ("\xe9\x9f\xb3", 100),    // CJK, three bytes each
                              repeated ("\xf0\x9f\x8e\xb5", 70), // emoji, four bytes each
                              repeated ("\xc3\xa9", 2500),       // accented Latin, two bytes each
                              "x" + repeated ("\xd0\x96", 120),  // Cyrillic, one byte out of step
                              repeated ("a", 300) })
    {
        SCOPED_TRACE (name.substring (0, 8));
        const auto safe = makeSafeFileName (name);
        EXPECT_TRUE (name.startsWith (safe));
        EXPECT_GT (safe.length(), 50);
        // A cut in the middle of a character would not survive this way through UTF-8 and back.
        EXPECT_EQ (juce::String::fromUTF8 (safe.toRawUTF8(), (int) safe.getNumBytesAsUTF8()), safe);

        // Room for an extension and a number beside it, written by way of a temporary file.
        const auto file = homeFolder().getChildFile (safe + " (12345).settings");
        EXPECT_TRUE (writeFileSafely (file, [] (auto& out) { return out.writeText ("x", false, false, nullptr); }));
        EXPECT_TRUE (file.existsAsFile());
    }

    // Names that fitted before keep their files.
    for (const auto& name : { juce::String ("Beat 1"), repeated ("\xe9\x9f\xb3", 71), repeated ("a", 128) })
        EXPECT_EQ (makeSafeFileName (name), name);
}

TEST (SafeFiles, AFailedWriteKeepsTheOldFileAndNamesStayInsideTheirFolder)
{
    const auto file = homeFolder().getChildFile ("take/file");
    ASSERT_TRUE (writeFileSafely (file, [] (auto& out) { return out.writeText ("old", false, false, nullptr); }));
    // The writer does write its text but reports failure, and the report must decide: the old
    // content stays.
    EXPECT_FALSE (writeFileSafely (file, [] (auto& out) { return ! out.writeText ("new", false, false, nullptr); }));
    EXPECT_EQ (file.loadFileAsString(), "old");
    // Counts the files in the folder, so a temporary file left behind by the failed write would
    // show.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);

    for (const auto* name : { "../x", "a/../../x", "/etc/x", "~/x", "..\\x", "..", "" })
    {
        EXPECT_EQ (getFileInside (homeFolder(), name), juce::File()) << name;
        // The empty name matters here too: unchanged, it would give the folder itself, whose
        // parent is a different one.
        EXPECT_EQ (homeFolder().getChildFile (makeSafeFileName (name)).getParentDirectory(), homeFolder()) << name;
    }
}

} // namespace spinroll::test
