/*
 * Records tones and noise through the host and compares the clip in memory, its playback and its
 * saved files with what went in. Tones show where in a take the audio comes from, and noise shows
 * up any lost or shifted sample. Helpers record in the two ways the player offers, freely between
 * two presses or as a loop cut to measures, and leave the instrument ready for the checks.
 * Snapshots and saved takes are carried through a saved state and restored. The last test runs
 * random actions while the audio plays on.
 */
#include "support/Folders.h"
#include "turntable/Instrument.h"

namespace spinroll::test
{
namespace
{
using Message = juce::MidiMessage;
using PlayMode = SamplePlayer::PlayMode;

// Reads the clip as it is held in memory, without playing it, so fades and speed have no part in
// the result.
Signal samplesOf (SamplePlayer& player)
{
    return channel (player.getClip().getMemory().takeSnapshot().samples);
}

/** An armed player's take, recorded between two presses of "Launch"; `beforeStopping` runs before the second. */
void recordFreely (
    Instrument& rig, const Signal& take, const std::function<void()>& beforeStopping = [] {})
{
    // While the processor is armed, a press of launch on the empty player starts a recording
    // instead of playback.
    rig.processor->armToRec = true;
    rig.set (rig.player, PlayerParam::launch, 1.0f);
    // The press has to pass through some audio before launch is let go.
    rig.host.renderSilence (0.01);
    rig.set (rig.player, PlayerParam::launch, 0.0f);
    // ASSERT_TRUE can only be used in a function that returns void. A failure leaves this helper
    // but not the test that called it.
    ASSERT_TRUE (rig.player.isRecording());

    rig.host.render (take);
    beforeStopping();
    rig.set (rig.player, PlayerParam::launch, 1.0f);
    rig.host.renderSilence (0.01);
}

/** Records two measures, of 200 and 300 Hz, from so many seconds into the host's measure. */
void recordLoop (Instrument& rig, double startSeconds)
{
    rig.player.setPlayMode (PlayMode::Loop);
    rig.renderToMeasure (startSeconds);
    rig.set (rig.player, PlayerParam::record, 1.0f);

    // The third tone repeats the first, so the input after 4 s sounds like the start of the loop
    // that takes over there.
    const auto take = melody ({ 200.0, 300.0, 200.0 }, Instrument::measureSeconds);
    rig.host.render (slice (take, 0.0, 3.5));
    // Recording is switched off at 3.5 s, in the middle of the second measure. The player only
    // notes the request and records on until the measure is full at 4.0 s.
    rig.set (rig.player, PlayerParam::record, 0.0f);
    EXPECT_EQ (rig.player.getPlayState(), SamplePlayer::SamplerState::StopRecordPending);

    rig.host.render (slice (take, 3.5, 4.3));
    // The take becomes a loop outside the rendering, so the test has to wait for it.
    EXPECT_TRUE (waitUntil ([&] { return rig.player.isPlaying(); }));
    settle();
}

/** Holds a snapshot pad's player at a tone that fills the two measures before and after the press. */
void takeSnapshot (Instrument& rig, int pad, double hertz)
{
    // Four seconds are the two measures kept from before the press. The 4.2 s after it fill the
    // other two and run 0.2 s past the wrap, where the filling has to stop.
    rig.host.render (sine (hertz, 4.0));
    rig.set (*rig.processor, SpinrollProcessor::firstSnapshot + pad, 1.0f);
    rig.host.render (sine (hertz, 4.2));
}

double playFromTheMiddle (Instrument& rig, int pad)
{
    rig.set (*rig.processor, SpinrollProcessor::firstSnapshot + pad, 1.0f);
    const auto pitch = pitchBetween (rig.host.renderSilence (0.5), 0.2, 0.5);
    // Stops the pad again, so that the next one is measured alone.
    rig.processor->getPlayer (pad).stop();
    return pitch;
}

juce::Array<juce::File> recordedFiles()
{
    // Searches the subfolders too, since takes are stored below the media folder and not directly
    // in it.
    return folders::storeMedia().findChildFiles (juce::File::findFiles, true, "*.wav");
}
} // namespace

TEST (Recording, ALoopIsCutToWholeMeasuresAndGoesOnInTime)
{
    // The recording starts on the measure, within it and just before its end; the cut must give
    // whole measures from each.
    for (const auto start : { 0.0, 0.6, 1.95 })
    {
        SCOPED_TRACE (start);
        Instrument rig;
        recordLoop (rig, start);
        EXPECT_EQ (rig.player.getClipLength(), toSamples (4.0));
        EXPECT_EQ (rig.player.valueOf (PlayerParam::measureLengthBase), 2.0f);
        EXPECT_FALSE (rig.player.param (PlayerParam::record).isOn());

        // The take was 0.3 s into its second round when the loop took over.
        const auto out = rig.host.renderSilence (5.0);
        // From 0.3 s into the round, the 200 Hz tone has 1.7 s left, and 300 Hz follows until 3.7
        // s. The narrow windows on either side of the change show that the loop is neither early
        // nor late.
        EXPECT_NEAR (pitchBetween (out, 0.1, 1.65), 200.0, 0.1);
        EXPECT_NEAR (pitchBetween (out, 1.75, 1.85), 300.0, 0.5);
        EXPECT_NEAR (pitchBetween (out, 3.55, 3.65), 300.0, 0.5);
        EXPECT_NEAR (pitchBetween (out, 3.9, 5.0), 200.0, 0.1);
        EXPECT_NEAR (amplitudeAt (slice (out, 0.1, 1.65), 200.0), 0.5, 0.01);
    }
}

TEST (Recording, StackingAddsOrReplacesByItsDecayAndFadesAtBothEnds)
{
    Instrument rig;
    recordLoop (rig, 0.0);
    rig.host.renderSilence (0.1);
    // The note works as a switch: the first one starts the layer and the next one stops it, with
    // no release needed.
    mapTo (rig.player.param (PlayerParam::record), Message::noteOn (1, 40, 1.0f));

    const auto stack = [&] (float decay, double hertz)
    {
        rig.set (rig.player, PlayerParam::stackDecay, decay);
        // The layers start at about 0.4 s and 1.02 s into the loop. Both slices of 0.6 s end
        // before 2 s, so the audio underneath is the 200 Hz tone alone.
        const auto from = rig.player.getPlayPosition() / defaultRate;

        for (const auto isOn : { true, false })
        {
            rig.host.addMidi (Message::noteOn (1, 40, 1.0f));
            rig.host.render (sine (hertz, 0.01, defaultRate, 0.25f));
            settle();
            EXPECT_EQ (rig.player.isStacking(), isOn);
            rig.host.render (sine (hertz, 0.3, defaultRate, 0.25f));
        }

        return slice (samplesOf (rig.player), from, from + 0.6);
    };

    // At a decay of 1 the old audio stays at its 0.5 and the new tone is added at 0.25.
    const auto added = stack (1.0f, 1000.0);
    EXPECT_NEAR (amplitudeAt (slice (added, 0.05, 0.3), 1000.0), 0.25, 0.005);
    EXPECT_NEAR (amplitudeAt (slice (added, 0.05, 0.3), 200.0), 0.5, 0.005);
    // The layer is switched off after 0.31 s. Halfway through its fade, at about 0.33 s, it is
    // down to half of 0.25, and by 0.35 s it is gone.
    EXPECT_NEAR (amplitudeAt (slice (added, 0.32, 0.34), 1000.0), 0.13, 0.03);
    EXPECT_LT (amplitudeAt (slice (added, 0.35, 0.6), 1000.0), 0.001);

    // At a decay of 0 nothing of the old tone may be left under the new one.
    const auto replaced = stack (0.0f, 1500.0);
    EXPECT_NEAR (amplitudeAt (slice (replaced, 0.05, 0.3), 1500.0), 0.25, 0.005);
    EXPECT_LT (amplitudeAt (slice (replaced, 0.05, 0.3), 200.0), 0.001);

    // The old audio comes back gradually, as the layer goes.
    EXPECT_LT (rms (slice (replaced, 0.311, 0.316)), 0.24);
    EXPECT_NEAR (amplitudeAt (slice (replaced, 0.35, 0.6), 200.0), 0.5, 0.005);
    // The two tones cross over, so their steepest steps added together are the limit; a hard
    // switch at either end would exceed it.
    EXPECT_LT (largestStep (replaced), stepOfSine (1500.0, 0.25) + stepOfSine (200.0, 0.5) + 0.005);
}

TEST (Recording, ADoublePressStacksAndALongPressClears)
{
    Instrument rig;
    recordLoop (rig, 0.0);

    // Down, up and down again within 150 ms counts as a double press. The last press is never let
    // go, so the same hold then becomes the long press that clears the clip.
    for (const auto down : { 1.0f, 0.0f, 1.0f })
    {
        rig.set (rig.player, PlayerParam::launch, down);
        rig.host.renderSilence (0.05);
    }

    EXPECT_TRUE (rig.player.isStacking());
    EXPECT_TRUE (rig.host.renderUntil ([&] { return ! rig.player.isLoaded(); }));
}

TEST (Recording, AnArmedPlayerRecordsFreelyBetweenTwoPresses)
{
    Instrument rig;
    const auto take = noise (2.5);
    recordFreely (rig, take,
                  [&]
                  {
                      // Stacking is switched on and off during the recording. It must neither
                      // change the take nor still be on afterwards.
                      rig.player.setStacking (true, true);
                      rig.player.setStacking (false, true);
                  });

    EXPECT_FALSE (rig.player.isRecording());
    EXPECT_FALSE (rig.player.isStacking());
    // Noise matches only itself at the same place, so a single sample too many or too few would
    // fail here.
    EXPECT_LT (largestDifference (samplesOf (rig.player), take), 1.0e-4);
}

TEST (Recording, ATakeThatRunsOutFadesAsAnyStopDoes)
{
    // 437 Hz for 2.5 s makes 1092.5 periods, so the sine is at zero when the take ends.
    constexpr double hertz = 437.0, takeSeconds = 2.5; // ends on a zero crossing, where the slope is steepest
    constexpr float level = 0.56f;

    Instrument rig;
    recordFreely (rig, sine (hertz, takeSeconds, defaultRate, level));
    ASSERT_FALSE (rig.player.isRecording());
    // One-shot mode lets the clip run out at its end instead of going round.
    rig.player.setPlayMode (PlayMode::OneShot);

    // Starts 0.2 s before the end, so the output holds the sound up to 0.2 s and silence after its
    // fade.
    rig.player.play (toSamples (takeSeconds - 0.2), 1.0f, false);
    const auto out = rig.host.renderSilence (0.4);

    // Past the start's own fade, the sound may bend no more sharply than the sine does.
    const auto omega = juce::MathConstants<double>::twoPi * hertz / defaultRate;
    // A cut at a zero crossing makes no jump, only a kink, so the change of slope is measured. A
    // sine bends by at most level * omega^2, here about 0.0018, while stopping dead would bend by
    // about level * omega, or 0.032.
    EXPECT_LT (largestBend (slice (out, 0.05, 0.4)), 1.2 * level * omega * omega);
    EXPECT_NEAR (rms (slice (out, 0.05, 0.15)), level / std::sqrt (2.0), 0.01);
    EXPECT_LT (peak (slice (out, 0.25, 0.4)), 1.0e-4);
}

TEST (Recording, ALongTakeOutgrowsItsFirstMemoryWithoutLosingASample)
{
    Instrument rig (defaultRate, 4800);
    rig.player.recordNewClip();
    // Read before any audio comes in, so that the growth can be told from it later.
    const auto firstCapacity = rig.player.getClip().getMemory().getCapacity();
    const auto take = noise (65.0);
    rig.host.takeAllocationCount();
    rig.host.render (take);
    // The larger memory must not be allocated while audio is rendered, so it is waited for
    // separately below.
    EXPECT_EQ (rig.host.takeAllocationCount(), 0);

    ASSERT_TRUE (waitUntil ([&] { return rig.player.getClip().getMemory().getCapacity() > firstCapacity; }));
    rig.player.triggerStopRecording();
    EXPECT_LT (largestDifference (samplesOf (rig.player), take), 1.0e-4);
}

TEST (Snapshots, TwoAreRestoredInANewInstanceEachWithItsOwnAudio)
{
    juce::MemoryBlock state;
    {
        Instrument rig;
        takeSnapshot (rig, 0, 300.0);
        // The tone after the press is filled in by stacking, which has to be over 0.2 s past the
        // wrap.
        EXPECT_FALSE (rig.player.isStacking()) << "the filling stops at the wrap";
        // The clip lasts 8 s. The two windows lie in the half before the press and the half after
        // it, clear of the seam at 4 s.
        EXPECT_NEAR (amplitudeAt (slice (samplesOf (rig.player), 0.5, 3.9), 300.0), 0.5, 0.01);
        EXPECT_NEAR (amplitudeAt (slice (samplesOf (rig.player), 4.2, 8.0), 300.0), 0.5, 0.01);

        takeSnapshot (rig, 1, 500.0);
        // The state is saved twice, and the count of files below is still two: takes that are
        // already saved are not written again.
        rig.save();
        state = rig.save();
    }

    EXPECT_EQ (recordedFiles().size(), 2);
    EXPECT_TRUE (folders::storeMedia().getChildFile ("-1/User/untitled.wav").existsAsFile());

    // A new instrument, made after the first one is gone, has just the state and the files to work
    // from.
    Instrument rig;
    rig.restore (state);
    EXPECT_NEAR (playFromTheMiddle (rig, 0), 300.0, 0.2);
    EXPECT_NEAR (playFromTheMiddle (rig, 1), 500.0, 0.2);
}

TEST (Snapshots, OneThatHasRunOutAddsNoOffsetToTheOthers)
{
    Instrument rig;
    rig.host.render (constant (0.3f, 1.0));
    rig.processor->takeSnapShot (0);
    // The 4.3 s take the snapshot past its two measures, so it has been filled and has nothing
    // more to add.
    rig.host.render (constant (0.3f, 4.3));

    rig.processor->getPlayer (1).loadAudio (stereo (sine (500.0, 1.0)));
    rig.processor->getPlayer (1).play (0, 1.0f, false);
    // The 500 Hz tone goes through whole periods in 0.3 s and averages to zero, so any mean that
    // is left would come from the snapshot's constant.
    EXPECT_NEAR (mean (slice (rig.host.renderSilence (0.5), 0.2, 0.5)), 0.0, 0.001);
}

TEST (SavedTakes, TakesTitledAtLengthInAnyScriptAreSavedEachToItsOwnFile)
{
    const auto repeated = [] (const char* utf8, int times)
    { return juce::String::repeatedString (juce::String::fromUTF8 (utf8), times); };
    // In UTF-8 these titles take 300, 280 and 5000 bytes, more than the 255 that common Linux file
    // systems allow for a name. A title used as it stands could not be a file name there.
    const juce::String titles[] { repeated ("\xe9\x9f\xb3", 100), repeated ("\xf0\x9f\x8e\xb5", 70),
                                  repeated ("\xc3\xa9", 2500) };

    for (const auto& title : titles)
    {
        SCOPED_TRACE (title.substring (0, 4));

        // Two takes of one title: the second may not take the first one's file.
        for (const auto hertz : { 300.0, 500.0 })
        {
            Instrument rig;
            // Files from earlier rounds stay in the folder, so the count must grow by one from
            // here.
            const auto numSaved = recordedFiles().size();
            recordFreely (rig, sine (hertz, 0.5));
            rig.player.setMetaProperty ("title", title);
            const auto state = rig.save();
            ASSERT_EQ (recordedFiles().size(), numSaved + 1);

            rig.restore (state);
            // Reading the take back by its own pitch shows that the state points to this take's
            // file and not to the other one of the same title.
            EXPECT_NEAR (pitchBetween (samplesOf (rig.player), 0.1, 0.4), hertz, 0.5);
        }
    }
}

TEST (SavedTakes, ALayerGoesToANewFileAndARestoredStateStacksNothing)
{
    Instrument rig;
    rig.load (rig.player, sine (200.0, 2.0), "source.wav");
    const auto source = homeFolder().getChildFile ("source.wav");
    // The content and the time of the last change together show whether the file was written to,
    // even with the same audio.
    const auto sourceContent =
        source.loadFileAsString().hashCode64() + source.getLastModificationTime().toMilliseconds();

    // The title and the pack both hold parts of a path. The saved file must still lie two levels
    // below the store's own folder, as the check on its parent folders shows.
    rig.player.setMetaProperty ("title", "../../escape");
    rig.player.setMetaProperty ("pack", "..");
    rig.player.setCuePoint (1, SamplePlayer::unsetCue);
    rig.player.setCuePoint (6, 0.9f);
    // On a loaded player, record puts a layer on the clip instead of starting a new one. The state
    // is saved while that layer is still running.
    rig.set (rig.player, PlayerParam::record, 1.0f);
    rig.host.render (sine (900.0, 1.0));
    const auto state = rig.save();

    EXPECT_EQ (source.loadFileAsString().hashCode64() + source.getLastModificationTime().toMilliseconds(),
               sourceContent);
    ASSERT_EQ (recordedFiles().size(), 1);
    EXPECT_EQ (recordedFiles()[0].getParentDirectory().getParentDirectory(), folders::storeMedia().getChildFile ("-1"));

    // The restored player must not go on with the layer, so the noise after it may not get into
    // the clip: 900 Hz in the first second and 200 Hz in the next are all it holds.
    rig.restore (state);
    rig.host.render (noise (0.5));
    EXPECT_FALSE (rig.player.isStacking() || rig.player.isRecording());
    EXPECT_FALSE (rig.player.param (PlayerParam::stack).isOn() || rig.player.param (PlayerParam::record).isOn());
    EXPECT_FALSE (rig.player.getClip().hasUnsavedChanges());
    EXPECT_NEAR (pitchBetween (samplesOf (rig.player), 0.1, 0.9), 900.0, 0.1);
    EXPECT_NEAR (pitchBetween (samplesOf (rig.player), 1.1, 1.9), 200.0, 0.1);
    // Cue 1 was cleared before saving and is expected back at its usual quarter. Cue 5 was never
    // set and stays so, and cue 6 keeps its own place.
    EXPECT_EQ (rig.player.getCuePoint (1), 0.25f);
    EXPECT_EQ (rig.player.getCuePoint (5), SamplePlayer::unsetCue);
    EXPECT_EQ (rig.player.getCuePoint (6), 0.9f);
}

TEST (PlayerThreads, EverythingMayHappenWhileAudioRuns)
{
    Instrument rig (defaultRate, 128);
    const auto file = writeWav (homeFolder().getChildFile ("a.wav"), stereo (sine (200.0, 0.5)));
    // At 900 bpm a measure of four beats lasts 4 * 60 / 900 = 0.27 s, so whatever waits for the
    // measure happens often during the run.
    rig.host.getPlayHead().bpm = 900.0;
    auto& player = rig.player;
    // Saved before the start, so that the action that restores a state has one to restore even if
    // it is drawn first.
    auto state = rig.save();

    // The actions run on the test's thread, except that saving gets a thread of its own, since a
    // host may ask for the state from another one. It is joined at once, so the state is never
    // written and read at the same time.
    const std::function<void()> actions[] {
        [&] { player.loadAudio (file); },
        [&] { player.clear(); },
        [&] { rig.processor->takeSnapShot (0); },
        [&] { player.play (1000, 1.0f, true); },
        [&] { player.play (0, 1.0f, true); },
        [&] { player.stop(); },
        [&] { player.recordNewClip(); },
        [&] { player.triggerStopRecording(); },
        [&] { player.setStacking (! player.isStacking(), true); },
        [&] { player.setLooping (player.getPlayMode() != PlayMode::Loop); },
        [&] { player.toggleOnOff(); },
        [&] { rig.deck.resync(); },
        [&] { rig.deck.updateArray (200, 2.0f); },
        [&] { std::thread ([&] { state = rig.save(); }).join(); },
        [&] { rig.processor->setStateInformation (state.getData(), (int) state.getSize()); },
    };

    // Renders as fast as it can instead of at the pace of real time, which gives the actions more
    // blocks to collide with.
    AudioThread audio (rig.host, stereo (sine (440.0, 1.0)), AudioThread::Pace::flatOut);
    juce::Random random (7);

    for (int step = 0; step < 200; ++step)
    {
        actions[random.nextInt ((int) std::size (actions))]();
        // Waits for 0 to 39 blocks, so that some actions follow each other directly and others
        // find the last one settled.
        audio.waitForBlocks (random.nextInt (40));
    }

    EXPECT_TRUE (audio.wasAlwaysFinite());
    // Work that is still under way could change the player after the last load, so it has to
    // finish first.
    ASSERT_TRUE (waitUntil ([&] { return ! rig.processor->isBusy() && ! player.isBusy(); }));
    settle();
    player.clear();
    // After all this the player must still load a clip as usual, half a second long.
    player.loadAudio (file);
    EXPECT_TRUE (waitUntil ([&] { return player.getClipLength() == toSamples (0.5); }));
}
} // namespace spinroll::test
