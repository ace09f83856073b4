/*
 * Runs the spectral effects on known signals and checks what comes out, and checks which impulse
 * response file the convolving ones end up with. Tests of the sound go through TempoRig, and some
 * replace its blockSizes after the warm-up so that blocks longer or odder than announced occur.
 * The convolution tests share a WAV file of two taps, recognisable in an impulse's response. Tests
 * of files and presets build processors directly and compare getImpulseFile with files written
 * beforehand or served by a LoopbackService.
 */
#include "effects/TempoRig.h"
#include "effects/spectral/AudioVisualAP.h"
#include "effects/spectral/SpacefetchProcessor.h"
#include "effects/spectral/StereoizerProcessor.h"
#include "effects/spectral/Vocoder.h"
#include "support/Folders.h"
#include "support/LoopbackService.h"

namespace spinroll::test
{
namespace
{
/** A response with two taps, of 0.8 and 0.6: its energy is 1, which the engine brings to a gain of an eighth. */
juce::File writeTwoTaps (const juce::File& file, int gap = 1000)
{
    Signal response (static_cast<size_t> (gap) + 1);
    response.front() = 0.8f;
    response.back() = 0.6f;
    return writeWav (file, stereo (response));
}

juce::File inHome (const char* name)
{
    return homeFolder().getChildFile (name);
}

/** Renders until the engine has faded over to a response that has a second tap here. */
template <typename Effect>
Signal awaitResponse (TempoRig<Effect>& rig, int secondTap, int length = 4096)
{
    const auto respond = [&] { return rig.render (impulse (length)); };
    EXPECT_TRUE (waitUntil ([&] { return peak (part (respond(), secondTap, 100)) > 0.01; }));
    // The impulse that first showed the tap may have met the fade halfway, so one more response is
    // thrown away before the one that is returned.
    respond();
    return respond();
}
} // namespace

TEST (Vocoder, PassesTheSignalAtZeroAfterAFrameWhateverTheBlocks)
{
    // The last pair of lengths goes from whole hops of 128 to others, half a second in.
    const std::vector<std::vector<int>> blockSizes { { 512 }, { 441 }, { 1 }, std::vector<int> (47, 512) };

    for (const auto& sizes : blockSizes)
    {
        // The lag is the announced length brought up to a power of two, and at least 4: 441 gives
        // 512, and 1 gives 4.
        const auto announced = sizes.front(), lag = juce::nextPowerOfTwo (std::max (announced, 4));
        SCOPED_TRACE (announced);
        TempoRig<Vocoder> rig ({}, announced);
        // Blocks are counted on from the warm-up, which took 15 of 512, so the long list is
        // entered at its 16th entry and 32 blocks of 512 pass before the one of 300.
        rig.blockSizes = sizes;

        if (sizes.size() > 1)
            rig.blockSizes.insert (rig.blockSizes.end(), { 300, 77, 1, 512 });

        const auto input = announced == 1 ? constant (0.5f, 0.032) : sine (440.0, 1.0);
        const auto output = rig.render (input);
        // One second leaves 48000 - 512 - 600 = 46888 samples to compare, since the last 512 of
        // the input have not come out yet; the constant leaves 1536 - 4 - 600 = 932.
        const auto compared = (int) input.size() - lag - 600;

        EXPECT_LT (largestDifference (part (output, lag + 600, compared), part (input, 600, compared)), 1.0e-3);
    }
}

TEST (Vocoder, ShiftsByItsSemitonesAlsoInBlocksLongerThanAnnounced)
{
    for (const float semitones : { -12.0f, 7.0f, 12.0f })
    {
        TempoRig<Vocoder> rig ({}, 1024);
        rig.blockSizes = { 1024, 5000, 3 };
        rig.set (Vocoder::pitchShift, semitones);
        const auto output = slice (rig.render (sine (1000.0, 0.5)), 0.1, 0.5);

        EXPECT_NEAR (dominantFrequency (output), 1000.0 * std::exp2 (semitones / 12.0), 2.0);
        EXPECT_GT (rms (output), 0.05);
    }
}

TEST (Vocoder, TakesBlocksAboveTheSizeOfItsOldFifos)
{
    // A block of 65536 gives a frame of n = 65536, and the output lags by n.
    constexpr int blockSize = 65536, lag = blockSize;
    TempoRig<Vocoder> rig ({}, blockSize);
    const auto input = sine (440.0, 4.0);
    const auto output = rig.render (input);

    EXPECT_TRUE (allFinite (output));
    EXPECT_LT (largestDifference (part (output, lag + 40000, 20000), part (input, 40000, 20000)), 1.0e-3);
}

TEST (Stereoizer, AResetBringsTheFrequenciesBackToTheirDefaults)
{
    for (const auto& [index, hertz] :
         { std::pair { StereoizerProcessor::minFreq, 200.0f }, { StereoizerProcessor::maxFreq, 8000.0f } })
    {
        StereoizerProcessor stereoizer;
        auto& frequency = stereoizer.param (index);
        frequency.setParamValue (1000.0f);
        frequency.updateValue (frequency.getUnskewedValue (frequency.getDefaultValue()), true);
        EXPECT_NEAR (frequency.getParamValue(), hertz, hertz * 1.0e-3f) << frequency.getName();
    }
}

TEST (Convolver, ConvolvesWithTheFileAndKeepsItWhenOfferedOneThatIsNotAudio)
{
    TempoRig<ConvolutionProcessor> rig;
    const auto file = writeTwoTaps (inHome ("room.wav"));
    ASSERT_TRUE (rig.effect.loadImpulseFromFile (file));
    ASSERT_TRUE (inHome ("notes.wav").replaceWithText ("not audio"));
    EXPECT_FALSE (rig.effect.loadImpulseFromFile (inHome ("notes.wav")));

    rig.blockSizes = { 512, 2000, 7 };
    auto response = awaitResponse (rig, 1000);
    // Scaled by an eighth, 0.8 gives 0.1 and 0.6 gives 0.075. Both taps are set to zero as they
    // are read, so that the peak taken next measures what lies beside them.
    EXPECT_NEAR (std::exchange (response[0], 0.0f), 0.1, 1.0e-4);
    EXPECT_NEAR (std::exchange (response[1000], 0.0f), 0.075, 1.0e-4);
    EXPECT_LT (peak (response), 1.0e-4);
    EXPECT_EQ (rig.effect.SaveVar (true)["file"].toString(), file.getFullPathName());
}

TEST (Convolver, TakesFilesAndResetsWhileAudioRuns)
{
    ConvolutionProcessor convolver;
    TestHost host (convolver);
    const auto file = writeTwoTaps (inHome ("room.wav"));
    // Declared last and so destroyed first, before the host and the convolver it renders through.
    AudioThread audio (host);

    for (int round = 0; round < 10; ++round)
    {
        convolver.loadAudio (file);
        audio.waitForBlocks (2);
        convolver.reset();
    }

    EXPECT_TRUE (audio.wasAlwaysFinite());
    EXPECT_EQ (convolver.getImpulseFile(), juce::File());
}

TEST (Convolver, FindsItsFileOnDiskOrInTheStore)
{
    const auto folder = folders::storeMedia().getChildFile ("1/Spacefetch");
    const auto hall = writeTwoTaps (folder.getChildFile ("halls/hall.wav"));
    const auto cave = writeTwoTaps (folder.getChildFile ("Big_Cave.wav"));
    // This file exists, so the case that climbs out of the folder to it comes back empty because
    // of its path and not for want of a file.
    writeTwoTaps (folders::storeMedia().getChildFile ("outside.wav"));

    // A saved path may be a Windows one with a drive, or relative to the pack's folder with
    // backslashes. A relative path without a file falls back to the preset's name, where Big Cave
    // finds Big_Cave.wav; an absolute one without a file does not.
    const std::tuple<juce::String, const char*, juce::File> cases[] {
        { "C:" + hall.getFullPathName().replaceCharacter ('/', '\\'), "", hall },
        { "halls\\hall.wav", "Big Cave", hall },
        { "gone.wav", "Big Cave", cave },
        { "/gone.wav", "Big Cave", {} },
        { "../../outside.wav", "", {} },
    };

    for (const auto& [path, presetName, expected] : cases)
    {
        ConvolutionProcessor convolver;
        convolver.loadScene ({ "scene", { { "file", path }, { "preset_name", presetName } } });
        EXPECT_EQ (convolver.getImpulseFile(), expected) << path;
    }

    LoopbackService store;
    ConvolutionProcessor convolver;

    for (const juce::String name : { "older", "newer" })
    {
        store.serveFile (name + ".wav", hall);
        store.setReply ("clip/get_audio_info/",
                        { R"({"id": 1, "download_link": ")"
                          + store.getUrl (name + ".wav").toString (false).toStdString() + "\"}" });
        convolver.loadScene ({ "scene", { { "file", "gone.wav" }, { "presetName", name } } });

        // Without the message loop, so that both downloads are waiting when the convolver hears of them.
        while (convolver.api.isWorking())
            juce::Thread::yield();
    }

    // The wait ends with the first file taken up, so the older download must not be installed even
    // before the newer one.
    ASSERT_TRUE (waitUntil ([&] { return convolver.getImpulseFile() != juce::File(); }));
    EXPECT_EQ (convolver.getImpulseFile().getFileName(), "newer.wav");
    EXPECT_EQ (store.getRequests().front().getField ("pack"), "Spacefetch");
}

TEST (Spacefetch, DelaysTheReverberationMixesItAndAppliesOutTwice)
{
    using Space = SpacefetchProcessor;
    TempoRig<Space> rig ([] (Space& space) { space.loadAudio (writeTwoTaps (inHome ("room.wav"))); });
    const int undelayed = loudestIndex (awaitResponse (rig, 1000));

    rig.set (Space::preDelay, 200.0f);
    rig.render (silence (0.3));
    EXPECT_EQ (loudestIndex (rig.render (impulse (12000))), undelayed + 9600);

    rig.set (Space::dryWet, 50.0f);
    rig.set (Space::out, -6.0f);
    rig.render (silence (0.2));
    // The first sample holds the dry impulse alone, as the wet one comes 9600 samples later: half
    // of it gives -6.02 dB, and out takes off 6 dB twice.
    EXPECT_NEAR (toDecibels (rig.render (impulse (512))[0]), -6.02 - 12.0, 0.05);

    rig.effect.setFeedbackDetected (true);
    EXPECT_EQ (peak (rig.render (noise (0.05))), 0.0);
}

TEST (Spacefetch, TakesItsPresetsAssetButBringsBackTheUsersOwnFile)
{
    const auto asset = writeTwoTaps (folders::downloads().getChildFile ("hall.wav"));
    const auto own = writeTwoTaps (inHome ("mine.wav"), 2000);

    {
        SpacefetchProcessor maker;
        maker.addAssetMetaData ({ "asset", { { "id", 7 }, { "download_link", "https://store.example/hall.wav" } } },
                                true);
        ASSERT_TRUE (maker.savePresetAs (SpacefetchProcessor::factoryPresetName));
    }

    // Nothing is loaded into this one by hand: it takes the asset from the preset saved under
    // factoryPresetName above.
    SpacefetchProcessor edited;
    ASSERT_TRUE (waitUntil ([&] { return ! edited.isBusy(); }));
    EXPECT_EQ (edited.getImpulseFile(), asset);

    edited.loadAudio (own);
    edited.setNumMods (6);

    SpacefetchProcessor reopened;
    // The reopened processor starts from the same preset, so the preset's asset has to give way to
    // the file in the saved state.
    loadAndWait (reopened, edited.SaveVar (true));
    EXPECT_EQ (reopened.getImpulseFile(), own);
    EXPECT_EQ (reopened.getNumMods(), 6);
}

TEST (Spacefetch, UploadsItsImpulseResponseAsThePresetsAsset)
{
    LoopbackService store;
    store.setReply ("clip/upload_audio/", { R"({"id": 9})" });

    SpacefetchProcessor space;
    space.shared->update_QM_UserData ({ "user", { { "id", 3 }, { "email", "ada@example.com" } } });
    space.loadAudio (writeTwoTaps (inHome ("room.wav")));
    // No wait follows, so the upload has to be over when this returns. The asset's id is the 9 of
    // the reply, not the user's 3.
    space.uploadAssets (false);

    EXPECT_EQ (space.getAssetId(), 9);
}

TEST (AudioVisualiser, LeavesTheAudioAloneAndFillsItsHistory)
{
    TempoRig<AudioVisualAP> rig;
    EXPECT_LT (largestDifference (rig.render (noise (0.5)), noise (0.5)), 1.0e-5);
    // The queue has to hold samples as soon as the render ends, while the history may fill later
    // and is waited for.
    EXPECT_GT (rig.effect.getAnalyser().getNumReadyInQueue(), 0);
    EXPECT_TRUE (waitUntil ([&] { return rig.effect.getHistory().getCurrentFrame() > 10; }));
}
} // namespace spinroll::test
