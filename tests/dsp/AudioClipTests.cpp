/*
 * Loads, saves, records and plays audio clips, using files written to the test's home folder, and
 * compares the resulting samples with known signals. Loading with false runs in the background and
 * needs waitForLoad before the result is read; with true the clip is ready on return. The fixture
 * gives each test a new clip at the default rate of 48000, which the expected lengths build on.
 * The last two tests use the clip from a second thread while the first one replaces or grows its
 * memory.
 */
#include "dsp/AudioClip.h"
#include "dsp/AudioFiles.h"
#include "support/Folders.h"
#include "support/TestRig.h"

namespace spinroll::test
{
namespace
{
// Hands out a copy, so a test that damages or overwrites the file leaves the fixture beside the
// executable as it was.
juce::File fixture (const juce::String& name)
{
    const auto copy = homeFolder().getChildFile (name);
    juce::File::getSpecialLocation (juce::File::currentExecutableFile)
        .getSiblingFile ("fixtures")
        .getChildFile (name)
        .copyFileTo (copy);
    return copy;
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock content;
    file.loadFileAsData (content);
    return content;
}

bool holds (const juce::File& file, const juce::MemoryBlock& bytes)
{
    // The check for existence matters for empty content: a missing file also reads as an empty
    // block and would otherwise match.
    return file.existsAsFile() && std::ranges::equal (contentOf (file), bytes);
}

juce::File writeBytes (const juce::String& name, const juce::MemoryBlock& bytes)
{
    const auto file = homeFolder().getChildFile (name);
    // Appending adds to what is there, so an old file has to go first. Creating it explicitly
    // leaves a file even when there are no bytes to write.
    file.deleteFile();
    file.create();
    file.appendData (bytes.getData(), bytes.getSize());
    return file;
}
} // namespace

struct AudioClipTest : testing::Test
{
    AudioClipTest() { clip.setSampleRate (defaultRate); }

    static juce::File wav (const juce::String& name, const Signal& signal, double rate = defaultRate)
    {
        return writeWav (homeFolder().getChildFile (name), stereo (signal), rate);
    }

    void waitForLoad()
    {
        // A failed assertion leaves only this helper, so after a timeout the calling test still
        // goes on.
        ASSERT_TRUE (waitUntil ([this] { return ! clip.isLoading(); }));
    }
    Signal samples (int index = 0) const { return channel (clip.getMemory().takeSnapshot().samples, index); }

    /** Appends a block as a recording player does. False when there is no room. */
    bool record (float value, int count)
    {
        // The block goes after the present end. The length is raised first, and when that fails
        // nothing is written, so the caller can try the same block again.
        const int start = clip.getNumSamples();

        if (! clip.getMemory().setLength (start + count))
            return false;

        clip.getMemory().edit ({ start, start + count },
                               [&] (juce::AudioBuffer<float>& all)
                               {
                                   for (int c = 0; c < 2 && start + count <= all.getNumSamples(); ++c)
                                       std::fill_n (all.getWritePointer (c, start), count, value);
                               });
        return true;
    }

    AudioClip clip;
};

TEST_F (AudioClipTest, LoadsEveryFormatAtTheProcessingRate)
{
    for (const juce::String extension : { "wav", "aiff", "flac", "mp3" })
    {
        SCOPED_TRACE (extension);
        ASSERT_TRUE (clip.loadFileToClip (fixture ("tones." + extension), false));
        waitForLoad();

        // MP3 encoders pad the sound with silence, so its length may differ from the 9600 samples
        // (0.2 s) that the other formats must give exactly.
        const int encoderPadding = extension == "mp3" ? 3000 : 0;
        EXPECT_NEAR (clip.getNumSamples(), 9600, encoderPadding);
        EXPECT_NEAR (dominantFrequency (samples (0)), 440.0, 1.0);
        EXPECT_NEAR (dominantFrequency (samples (1)), 880.0, 1.0);
        // Only the louder channel has to reach 0.707.
        EXPECT_NEAR (std::max (peak (samples (0)), peak (samples (1))), 0.707, 0.03);
        EXPECT_FALSE (clip.hasUnsavedChanges());
    }

    // One finished load for each of the four formats.
    EXPECT_EQ (clip.getNumLoadsFinished(), 4);
}

TEST_F (AudioClipTest, ABadFileLoadsNothingAndIsNotHarmed)
{
    const ScopedAllowAssertions corruptData;
    auto endless = contentOf (fixture ("tones.wav"));
    // Bytes 40 to 43 hold that size in a plain 44-byte WAV header. Four times 0xf0 claims about 4
    // GB, far more than the file has.
    std::fill_n (endless.begin() + 40, 4, '\xf0'); // the data chunk's size

    for (const auto& bytes : { juce::MemoryBlock(), juce::MemoryBlock ("not audio at all", 16), endless })
    {
        // Fills the clip first, so that the 0 samples below show that the failed load emptied it.
        clip.setBuffer (stereo (sine (440.0, 0.1)));
        const auto file = writeBytes ("bad.wav", bytes);
        // The result isn't checked, because a file that exists may prove unreadable only during
        // the load.
        clip.loadFileToClip (file, false);
        waitForLoad();

        EXPECT_EQ (clip.getNumSamples(), 0);
        EXPECT_EQ (clip.getFile(), juce::File());
        EXPECT_TRUE (holds (file, bytes));
    }

    clip.setBuffer (stereo (sine (440.0, 0.1)));
    // A missing file is refused at once, and that too empties the clip.
    EXPECT_FALSE (clip.loadFileToClip (homeFolder().getChildFile ("missing.wav"), false));
    EXPECT_EQ (clip.getNumSamples(), 0);
}

TEST_F (AudioClipTest, ATruncatedFileGivesNoMoreThanItHad)
{
    const ScopedAllowAssertions corruptData;

    for (const juce::String extension : { "wav", "aiff", "flac", "mp3" })
    {
        auto bytes = contentOf (fixture ("tones." + extension));

        // The sizes must fall, because the same block is cut shorter each time: growing it again
        // would not bring the lost bytes back.
        for (const size_t size : { bytes.getSize() / 2, size_t { 60 }, size_t { 20 } })
        {
            SCOPED_TRACE (extension + " of " + juce::String (size));
            bytes.setSize (size);
            const auto file = writeBytes ("cut." + extension, bytes);
            // Without this, samples from the previous cut could pass for the result of this one.
            clip.clear();
            clip.loadFileToClip (file, true);

            EXPECT_FALSE (clip.isLoading());
            EXPECT_LE (clip.getNumSamples(), 9600);
            EXPECT_TRUE (allFinite (samples()));
            EXPECT_TRUE (holds (file, bytes));
        }
    }
}

TEST_F (AudioClipTest, NormalisesShortClipsByTheirPositivePeakAndFadesLoudEnds)
{
    struct Case
    {
        float level;
        double seconds;
        float expected;
    };
    // File and clip share this low rate, so nothing is converted and the 60-second case stays at
    // 480000 samples.
    constexpr double rate = 8000.0;
    clip.setSampleRate (rate);

    // Only the first case is raised to 0.707. The others keep their level: one is too long, one
    // has no positive peak and one is too quiet.
    for (const auto [level, seconds, expected] : { Case { 0.5f, 1.0, 0.707f }, Case { 0.5f, 60.0, 0.5f },
                                                   Case { -0.5f, 1.0, -0.5f }, Case { 0.005f, 1.0, 0.005f } })
    {
        clip.clear();
        clip.loadFileToClip (
            writeWav (homeFolder().getChildFile ("mono.wav"), toBuffer ({ constant (level, seconds, rate) }), rate),
            true);

        // The file is mono, so reading the second channel also shows that it was filled.
        const auto right = samples (1);
        EXPECT_EQ (right.front(), 0.0f);
        // The fade is linear over 80 samples, 10 ms at this rate: sample 40 has 40/80 of the level
        // and sample 80 all of it. The fade-out ends one step above silence, at 1/80.
        EXPECT_NEAR (right[40], expected / 2, 1.0e-4);
        EXPECT_NEAR (right[80], expected, 1.0e-4);
        EXPECT_NEAR (right.back(), expected / 80, 1.0e-4);
    }

    auto silentEnds = constant (0.5f, 1.0, rate);
    silentEnds.front() = silentEnds.back() = 0.0f;

    // Ends that are already silent need no fade, and 159 samples are one too few for two fades of
    // 80. The level of 0.5 stays as well, since setBuffer doesn't normalise.
    for (const auto& untouched : { silentEnds, Signal (159, 0.5f) })
    {
        clip.setBuffer (stereo (untouched));
        EXPECT_EQ (samples(), untouched);
    }
}

TEST_F (AudioClipTest, LoadsUnconvertedWithoutARateAndConvertsOnReload)
{
    // With a rate of 0 there is nothing to convert to, so the 1000 samples stay as they are.
    clip.setSampleRate (0.0);
    clip.loadFileToClip (wav ("a.wav", Signal (1000, 0.5f), 44100.0), true);
    EXPECT_EQ (clip.getNumSamples(), 1000);

    clip.setSampleRate (48000.0);
    EXPECT_TRUE (clip.reload());
    waitForLoad();
    // 1000 * 48000 / 44100 is 1088.4, rounded up.
    EXPECT_EQ (clip.getNumSamples(), 1089);
}

TEST_F (AudioClipTest, TheLastRequestWinsAndNoSourceFileIsTouched)
{
    // Two seconds of noise at another rate keep the loader busy, so that later requests arrive
    // while it may still be working.
    const auto longer = wav ("long.wav", noise (2.0, 44100.0), 44100.0);
    const auto shorter = wav ("short.wav", sine (440.0, 0.1));
    const auto before = contentOf (longer);

    for (int round = 0; round < 10; ++round)
    {
        clip.loadFileToClip (longer, false);
        clip.loadFileToClip (longer, false);
        // Clearing must show at once, even with two loads requested just before.
        clip.clear();
        EXPECT_EQ (clip.getNumSamples(), 0);

        clip.loadFileToClip (longer, false);
        clip.loadFileToClip (shorter, false);
        clip.loadFileToClip (shorter, false);
        waitForLoad();
        // 0.1 s at 48000, the length of the short file, which was asked for last.
        EXPECT_EQ (clip.getNumSamples(), 4800);
    }

    EXPECT_TRUE (clip.saveClipToFile (homeFolder().getChildFile ("after.wav")));
    EXPECT_TRUE (holds (longer, before));
    clip.loadFileToClip (longer, false); // left running for the destructor
}

TEST_F (AudioClipTest, DeletesAPreviewOnlyAmongTheDownloads)
{
    for (const auto& folder : { folders::storeMedia(), homeFolder().getChildFile ("Music") })
    {
        const auto preview = folder.getChildFile ("Beat_p.mp3");
        // Creates the folder too, and has to come before the load, which is what removes the
        // preview.
        ASSERT_TRUE (preview.create());
        clip.loadFileToClip (writeWav (folder.getChildFile ("Beat.wav"), stereo (sine (440.0, 0.1))), true);
        // The preview beside the loaded file goes only in the store's media folder; the same pair
        // under Music keeps it.
        EXPECT_EQ (preview.exists(), folder != folders::storeMedia());
    }
}

TEST_F (AudioClipTest, ASavedClipReadsBack)
{
    // The first four bytes show the format really written: RIFF for .wav and also for .aif, fLaC
    // for .flac and also for .WAV in capitals.
    for (const auto& [name, magic] :
         { std::pair ("take.wav", "RIFF"), { "take.aif", "RIFF" }, { "take.flac", "fLaC" }, { "take.WAV", "fLaC" } })
    {
        SCOPED_TRACE (name);
        const auto file = homeFolder().getChildFile (name);
        // 0.707 is the peak that loading normalises short clips to, so reading back should leave
        // the level as it was.
        clip.setBuffer (toBuffer ({ sine (500.0, 0.11, defaultRate, 0.707f), noise (0.11) }));
        EXPECT_TRUE (clip.hasUnsavedChanges());

        ASSERT_TRUE (clip.saveClipToFile (file));
        EXPECT_EQ (clip.getFile(), file);
        EXPECT_FALSE (clip.hasUnsavedChanges());
        EXPECT_EQ (std::string (contentOf (file).begin(), 4), magic);

        AudioClip restored;
        restored.setSampleRate (defaultRate);
        restored.loadFileToClip (file, true);
        ASSERT_EQ (restored.getNumSamples(), clip.getNumSamples());
        // The first 10 ms are left out because loading fades a loud start in. The tolerance leaves
        // room for the rounding of the file's sample format.
        EXPECT_LT (largestDifference (slice (channel (restored.getMemory().takeSnapshot().samples, 1), 0.01, 0.1),
                                      slice (samples (1), 0.01, 0.1)),
                   1.0e-4);
    }
}

TEST_F (AudioClipTest, AFailedSaveLeavesTheOldFile)
{
    const auto file = writeBytes ("take.flac", juce::MemoryBlock ("precious", 8));
    // An empty clip can't be saved, and neither can a filled one without a sample rate, as tried
    // below. Both must fail before the old content is touched.
    EXPECT_FALSE (clip.saveClipToFile (file));

    clip.setBuffer (stereo (sine (440.0, 0.1)));
    clip.setSampleRate (0.0);
    EXPECT_FALSE (clip.saveClipToFile (file));
    EXPECT_EQ (file.loadFileAsString(), "precious");
    EXPECT_EQ (clip.getFile(), juce::File());
    EXPECT_TRUE (clip.hasUnsavedChanges());
}

TEST_F (AudioClipTest, ASceneNamesTheFileAndFallsBackOnItsChild)
{
    const auto file = wav ("a.wav", sine (440.0, 0.1));
    // The scene's own path leads nowhere, so the file can come only from the child.
    juce::ValueTree scene ("scene", { { "path", "/nowhere/a.wav" } },
                           { juce::ValueTree ("AudioClip", { { "path", file.getFullPathName() } }) });
    clip.loadScene (scene);
    waitForLoad();
    EXPECT_EQ (clip.getNumSamples(), 4800);

    juce::ValueTree saved ("scene");
    // A scene without any path leaves the loaded file in place, which is why the save that follows
    // can still name it.
    clip.loadScene (saved);
    clip.saveScene (saved);
    EXPECT_EQ (saved["path"], file.getFullPathName());
    EXPECT_EQ (saved["fileToLoad"], file.getFullPathName());

    // Without the child only the dead path is left, and unlike a scene with no path it empties the
    // clip.
    scene.removeAllChildren (nullptr);
    clip.loadScene (scene);
    EXPECT_EQ (clip.getNumSamples(), 0);
}

TEST_F (AudioClipTest, TheOverviewRefinesOnDemandAndFollowsARecording)
{
    clip.setBuffer (toBuffer ({ constant (0.2f, 1.0), constant (-0.6f, 1.0) }));
    EXPECT_EQ (clip.getSamplesPerBin(), 512);

    // Side -1 gives the mean of both channels' levels: (0.2 + 0.6) / 2 = 0.4.
    for (const auto& [side, level] : { std::pair (0, 0.2f), { 1, 0.6f }, { -1, 0.4f } })
        EXPECT_NEAR (clip.getCachedRMS (10000, 256, side), level, 1.0e-5f);

    // The steps of 256 above have refined the bins from 512 to 256, and a coarser request doesn't
    // turn that back.
    EXPECT_NEAR (clip.getCachedRMS (10000, 1024, 0), 0.2f, 1.0e-5f);
    EXPECT_EQ (clip.getSamplesPerBin(), 256);

    // A start before the clip, a start past its 48000 samples and a step of 0 all give silence.
    for (const auto& [start, step] : { std::pair (-1, 256), { 48001, 256 }, { 10000, 0 } })
        EXPECT_EQ (clip.getCachedRMS (start, step, 0), 0.0f);

    // Room for exactly the 48000 samples present and the 12000 to come; record doesn't grow the
    // memory itself.
    clip.getMemory().reserve (60000);
    ASSERT_TRUE (record (0.9f, 12000));
    EXPECT_NEAR (clip.getCachedRMS (55000, 256, 1), 0.9f, 1.0e-5f);

    // Starting from 1 shows that levels are added, not written over: 1 + 0.4 in the first
    // material, 1 + 0.9 in the recording and nothing for the last point.
    Signal points (3, 1.0f);
    clip.addToArray (points.data(), 70000, 0, 60000);
    clip.addToArray (points.data(), 65000, 3, 60000);
    EXPECT_LT (largestDifference (points, Signal { 1.4f, 1.9f, 1.0f }), 1.0e-5);
}

TEST_F (AudioClipTest, ARecordingLosesNothingWhileItIsGrownDrawnAndSaved)
{
    constexpr int numBlocks = 1500, blockSize = 64;
    std::atomic<bool> isDone { false };

    std::jthread audio (
        [&]
        {
            // Recording has to get by without allocating on this thread, even while the memory is
            // being grown.
            const AllocationCounter allocations;

            // Each block carries its own level, so a lost, doubled or misplaced one shows in the
            // final comparison. A block without room is tried again until the other thread has
            // grown the memory.
            for (int block = 0; block < numBlocks; ++block)
                while (! record (static_cast<float> (block) / numBlocks, blockSize))
                    std::this_thread::yield();

            EXPECT_EQ (allocations.getCount(), 0);
            isDone = true;
        });

    // Has to go on growing until the recorder is done, which would otherwise wait for room
    // forever. Each step of 4000 samples fits about 62 blocks.
    while (! isDone)
    {
        // Growing twice in a row has the second copy race with the blocks that the first made room for.
        for (int turn = 0; turn < 2; ++turn)
            clip.getMemory().reserve (clip.getMemory().getCapacity() + 4000);

        clip.getCachedRMS (0, 100, -1);
        clip.saveClipToFile (homeFolder().getChildFile ("take.wav"));
    }

    Signal expected;

    for (int block = 0; block < numBlocks; ++block)
        expected.insert (expected.end(), blockSize, static_cast<float> (block) / numBlocks);

    EXPECT_EQ (largestDifference (samples (1), expected), 0.0);
}

TEST_F (AudioClipTest, PlaybackOnlyEverSeesWholeClipsWhileTheyAreReplaced)
{
    const auto file = wav ("a.wav", Signal (3000, 0.5f));
    std::atomic<int> numPlayed { 0 };

    std::jthread audio (
        [&] (std::stop_token stop)
        {
            while (! stop.stop_requested())
            {
                // Length and samples come from the same read, so they must belong to the same clip
                // whatever is loaded meanwhile.
                const auto playback = clip.read();

                if (const int length = playback.getNumSamples(); length > 0)
                {
                    // The length tells which clip it is: 3000 samples were loaded and normalised
                    // to 0.707, 5000 were set directly and stay at 0.25. The middle sample lies
                    // clear of the fades.
                    EXPECT_FLOAT_EQ (playback.getChannel (1)[length / 2], length == 3000 ? 0.707f : 0.25f);
                    ++numPlayed;
                }
            }
        });

    // Goes on past 30 rounds until the player has met 100 filled clips; otherwise it might have
    // seen only empty ones. Leaving the test then stops and joins the thread.
    for (int round = 0; round < 30 || numPlayed < 100; ++round)
    {
        // Even rounds wait for the load, odd ones let the new buffer overtake it.
        clip.loadFileToClip (file, round % 2 == 0);
        clip.getCachedRMS (0, 64, 0);
        clip.setBuffer (stereo (Signal (5000, 0.25f)));
        clip.clear();
    }
}
} // namespace spinroll::test
