/*
 * Plays clips through a simulated host and judges the sampler by what comes out: pitch, level, the
 * largest jump between samples, and the play position afterwards. The Playback tests share a
 * fixture that loads a clip of four tones and maps a MIDI note to launch, so the pitch heard tells
 * which part of the clip is playing. Notes are queued first and take effect while the host
 * renders, so a test queues, renders and then checks. The PlayerSync tests build their own
 * instrument, with or without a time signature, and check how a loop's length fits the host's
 * measure. Render lengths are in seconds; note times and play positions are in samples.
 */
#include "turntable/Instrument.h"

namespace spinroll::test
{
namespace
{
using Message = juce::MidiMessage;
using PlayMode = SamplePlayer::PlayMode;

// The peak at which the fixture's tones are expected to sound. The limits on clicks scale with it,
// since a louder sine also takes larger steps from sample to sample.
constexpr double loadedPeak = 0.707;

/** A player with four half-second tones, one at each cue, whose speed has already spun up. */
struct Playback : testing::Test
{
    Playback()
    {
        // Two seconds of audio: 200 Hz up to 0.5 s, 300 Hz up to 1.0 s, 400 Hz up to 1.5 s and 500
        // Hz up to the end.
        rig.load (player, melody ({ 200.0, 300.0, 400.0, 500.0 }, 0.5));
        // A short run and a stop bring the deck up to speed, so that the pitches measured later
        // are not bent by the start. The second render lets the stop fade out before a test
        // begins.
        player.play (0, 1.0f, false);
        rig.host.renderSilence (0.1);
        player.stop();
        rig.host.renderSilence (0.1);
        mapTo (player.param (PlayerParam::launch), Message::noteOn (1, 36, 1.0f));
        settle();
    }

    // The time is an offset in samples from the start of the next render, which may lie beyond its
    // first block.
    void press (int time = 0) { rig.host.addMidi (Message::noteOn (1, 36, 1.0f), time); }
    void release (int time = 0) { rig.host.addMidi (Message::noteOff (1, 36), time); }

    // Both notes fall in the next render, 100 samples or about 2 ms apart. A gate therefore closes
    // almost at once, while the other modes take it as one press.
    void tap()
    {
        press();
        release (100);
    }

    Instrument rig;
    SamplePlayer& player = rig.player;
};
} // namespace

TEST_F (Playback, AOneShotStartsAtItsSampleAndPlaysToItsEnd)
{
    // The release comes only 67 samples after the press and must not shorten a one-shot. The odd
    // offset shows that the start is exact to the sample and not rounded to a block.
    press (333);
    release (400);
    const auto out = rig.host.renderSilence (2.2);

    EXPECT_EQ (peak (Samples (out).first (333)), 0.0);
    // The two windows lie within the first tone and the last one, so the clip has played from its
    // start to its end.
    EXPECT_NEAR (pitchBetween (out, 0.1, 0.4), 200.0, 0.1);
    EXPECT_NEAR (pitchBetween (out, 1.6, 1.9), 500.0, 0.1);
    EXPECT_NEAR (peak (out), loadedPeak, 0.01);
    EXPECT_EQ (peak (slice (out, 2.1, 2.2)), 0.0);
    // The position keeps counting after the clip has run out: 105600 samples rendered less the 333
    // before the press gives 105267, though the clip holds 96000.
    EXPECT_NEAR (player.getPlayPosition(), toSamples (2.2) - 333, 0.01);
}

TEST_F (Playback, AGateStopsAtItsReleaseEvenWithinTheBlockOfItsPress)
{
    player.toggleMode();
    ASSERT_EQ (player.getPlayMode(), PlayMode::Gate);

    press();
    release (toSamples (0.2));
    auto out = rig.host.renderSilence (0.4);
    EXPECT_GT (rms (slice (out, 0.1, 0.2)), 0.4);
    // The 30 ms after the release are left out, as they hold the fade.
    EXPECT_EQ (peak (slice (out, 0.23, 0.4)), 0.0);
    // A fade stays within twice the steepest step of the 200 Hz tone, while a hard cut near the
    // tone's peak would jump by up to 0.707.
    EXPECT_LT (largestStep (out), 2.0 * stepOfSine (200.0, loadedPeak));

    // Here the release follows within 100 samples, while the start is barely under way; it must
    // still stop the player.
    tap();
    out = rig.host.renderSilence (0.2);
    EXPECT_EQ (peak (slice (out, 0.03, 0.2)), 0.0);
    EXPECT_FALSE (player.isPlaying());
}

// A pad rolled in one long block, more often than the room set aside for the block's play points: every press starts
// the clip again, the last ones too.
TEST_F (Playback, EachPressOfARollInOneLongBlockStartsTheClipAgain)
{
    constexpr int numPresses = 300, pressSamples = 2400; // a press every 50 ms, for 15 s
    // One block of 720000 samples holds all 300 presses, so the player has to place every start
    // within a single call.
    rig.host.setBlockSizes ({ numPresses * pressSamples });

    for (int i = 0; i < numPresses; ++i)
    {
        press (i * pressSamples);
        release (i * pressSamples + pressSamples / 2);
    }

    // 200 Hz runs through exactly ten periods in 50 ms, so each restart joins on in phase and the
    // pitch stays measurable across the presses. Were the presses ignored from some point on, the
    // clip would move on to its other tones and then to silence.
    const auto out = rig.host.render (Signal ((size_t) (numPresses * pressSamples)));
    const auto seconds = numPresses * pressSamples / defaultRate;

    // Never past the first of the four tones, which lasts half a second.
    for (const auto end : { 1.0, seconds / 2.0, seconds - 1.0, seconds })
        EXPECT_NEAR (pitchBetween (out, end - 0.5, end), 200.0, 0.5) << "up to " << end << " s";
}

TEST_F (Playback, ALongClipIsATrackThatASecondPressStops)
{
    // At just over a minute the clip is long enough for loading to choose Track mode and to switch
    // the sync lock off.
    rig.load (player, sine (250.0, 60.01), "long.wav");
    EXPECT_EQ (player.getPlayMode(), PlayMode::Track);
    EXPECT_FALSE (player.param (PlayerParam::syncLock).isOn());

    tap();
    EXPECT_NEAR (dominantFrequency (rig.host.renderSilence (0.3)), 250.0, 0.1);
    // The release of the first tap did not stop the track; this second press does. The short
    // render after it leaves time for the fade.
    tap();
    rig.host.renderSilence (0.05);
    EXPECT_FALSE (player.isPlaying());
}

TEST_F (Playback, ALoopEntersOnTheMeasureRepeatsAndLeavesOnTheMeasure)
{
    player.setPlayMode (PlayMode::Loop);
    // Host measures last two seconds, so from one second in there is one second to wait for the
    // next. The loop starts at 1.0 s of the output and begins its second round at 3.0 s.
    rig.renderToMeasure (1.0);
    tap();
    auto out = rig.host.renderSilence (5.3);
    EXPECT_EQ (peak (slice (out, 0.0, 1.0)), 0.0);
    EXPECT_NEAR (pitchBetween (out, 1.05, 1.45), 200.0, 0.1);
    // The two stretches lie one round of two seconds apart, so they must match sample by sample,
    // the wrap included.
    EXPECT_LT (largestDifference (slice (out, 1.1, 3.1), slice (out, 3.1, 5.1)), 0.001);
    // At 5.3 s the loop has run for 4.3 s, which is two rounds and 0.3 s.
    EXPECT_NEAR (player.getPlayPosition(), toSamples (0.3), 1.0);

    // This press falls 0.3 s into a measure, so the loop plays on for 1.7 s. Its last tone, from
    // 1.5 s of the clip on, is heard between 1.2 and 1.7 s of the output.
    tap();
    out = rig.host.renderSilence (2.2);
    EXPECT_NEAR (pitchBetween (out, 1.25, 1.65), 500.0, 0.1);
    EXPECT_LT (peak (slice (out, 1.71, 2.2)), 0.01);
    EXPECT_FALSE (player.isPlaying());
}

TEST_F (Playback, AStoppedLoopCanBeLaunchedAgainAndIsSilentWhileTheHostStands)
{
    player.setPlayMode (PlayMode::Loop);

    // The second pass stops a running loop and launches it again at once, which must not be taken
    // as the press that ends it.
    for (int launch = 0; launch < 2; ++launch)
    {
        player.stop();
        tap();
        rig.renderToMeasure (0.4);
        EXPECT_TRUE (player.isPlaying()) << launch;
    }

    rig.host.getPlayHead().isPlaying = false;
    // With the host's transport standing, both presses wait in the same render. They must leave
    // the loop playing once the host goes on.
    tap();
    tap();
    EXPECT_EQ (peak (slice (rig.host.renderSilence (0.2), 0.02, 0.2)), 0.0);
    rig.host.getPlayHead().isPlaying = true;
    EXPECT_GT (rms (rig.host.renderSilence (0.2)), 0.4);
    EXPECT_FALSE (player.isStacking()) << "presses must not pile up into a double press";
}

TEST_F (Playback, FollowsTheDecksScratchAndItsOwnSpeed)
{
    // The position lies near the end of the 400 Hz tone, which leaves 0.45 s of that tone to run
    // backwards through.
    player.play (toSamples (1.45), 1.0f, false);
    rig.deck.setMouseScratch (-1.0f);
    rig.deck.setMouseScratching (true);
    // The 400 Hz tone heard at 200 Hz means half speed. In half a second that moves back about
    // 0.25 s, from 1.45 s to about 1.2 s, which is why the position must be below 1.3 s.
    EXPECT_NEAR (pitchBetween (rig.host.renderSilence (0.5), 0.2, 0.5), 200.0, 0.5);
    EXPECT_LT (player.getPlayPosition(), toSamples (1.3));

    rig.deck.setMouseScratching (false);
    // With the sync lock off, the player's own speed counts. It is in semitones: -12 gives
    // 2^(-12/12) = 0.5, so the 300 Hz tone at cue 1 sounds at 150 Hz.
    rig.set (player, PlayerParam::syncLock, 0.0f);
    rig.set (player, PlayerParam::speed, -12.0f);
    rig.host.renderSilence (0.3);
    player.triggerCue (1, 1.0f, false);
    EXPECT_NEAR (pitchBetween (rig.host.renderSilence (0.5), 0.1, 0.5), 150.0, 0.5);
}

// At a speed of its own of 1 the player reads the deck's speeds as they are; any other times each of them.
TEST_F (Playback, FollowsAChangeOfItsSpeedMadeWhileItPlays)
{
    rig.set (player, PlayerParam::syncLock, 0.0f);
    // Adds the difference to the present sum, so the amount is the modulation that results and not
    // one more on top. A call with 0 takes the modulation away again.
    const auto modulate = [this] (int index, float amount)
    {
        auto& value = *player.param (index).getParam();
        value.addToModSum (amount - value.getModSum());
        value.applyModulation();
    };

    // Each case reaches the speed by another path: a parameter set directly, or a value moved by
    // modulation alone.
    const std::vector<std::pair<const char*, std::function<void()>>> changes {
        { "its frequency set", [&] { player.param (PlayerParam::freq).setParamValue (0.5f); } },
        { "its frequency modulated", [&] { modulate (PlayerParam::freq, 0.004f); } },
        { "its speed modulated", [&] { modulate (PlayerParam::speed, 0.1f); } },
    };

    for (const auto& [what, change] : changes)
    {
        SCOPED_TRACE (what);
        // Playing starts before the change, so the new speed has to reach a player that is already
        // running.
        player.play (toSamples (0.02), 1.0f, false);
        rig.host.renderSilence (0.05);
        change();
        // The factor is read back from the parameters, modulation included. With the frequency set
        // to 0.5 and the speed at 0 it is 0.5 * 2^0 = 0.5, and 200 Hz becomes 100 Hz.
        const auto ratio = player.valueOf (PlayerParam::freq) * std::exp2 (player.valueOf (PlayerParam::speed) / 12.0);
        // Without this, a change that had no effect would pass, since 200 Hz times 1 is what an
        // unchanged player gives.
        ASSERT_NE (ratio, 1.0);
        EXPECT_NEAR (pitchBetween (rig.host.renderSilence (0.25), 0.05, 0.25), 200.0 * ratio, 1.0);

        // Both modulations and both values go back to neutral, so that the next case starts from a
        // speed of 1.
        modulate (PlayerParam::freq, 0.0f);
        modulate (PlayerParam::speed, 0.0f);
        rig.set (player, PlayerParam::freq, 1.0f);
        rig.set (player, PlayerParam::speed, 0.0f);
        player.stop();
        rig.host.renderSilence (0.05);
    }
}

TEST_F (Playback, AScratchTakesItOffTheBeatHoweverResyncWasTurnedOn)
{
    auto& resync = player.param (PlayerParam::resync);
    auto& value = *resync.getParam();
    // Unlike a modulation set to an amount, this adds to what is there; passing the negated sum
    // ends it.
    const auto modulate = [&] (float amount)
    {
        value.addToModSum (amount);
        value.applyModulation();
    };

    const std::vector<std::pair<const char*, std::function<void()>>> turnsOn {
        { "by its button", [&] { resync.setParamValue (1.0f); } },
        // Shown off, but on as set: it would be on again once the modulation ends.
        { "under a modulation that shows it off",
          [&]
          {
              resync.setParamValue (1.0f);
              modulate (-1.0f);
          } },
    };

    player.play (0, 1.0f, false);
    // The hand stays on the deck through both rounds, so resync is turned on in the middle of a
    // scratch each time.
    rig.deck.setMouseScratching (true);

    // The second round shows that resync is turned off anew and not just once per scratch.
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& [how, turnOn] : turnsOn)
        {
            SCOPED_TRACE (how);
            turnOn();
            rig.host.renderSilence (0.05);
            // Ends the modulation before the check, because under it the button shows off whatever
            // its set value is. Only now does it show whether the scratch has cleared that value.
            modulate (-value.getModSum());
            EXPECT_FALSE (resync.isOn()) << round;
        }
    }

    rig.deck.setMouseScratching (false);
    resync.setParamValue (1.0f);
    rig.host.renderSilence (0.05);
    EXPECT_TRUE (resync.isOn()) << "only a scratch turns it off";
}

TEST_F (Playback, JumpsWithoutAClickOrAnAllocation)
{
    player.play (0, 1.0f, false);
    rig.host.renderSilence (0.05);
    // Uneven blocks, one of them just 7 samples long, make jumps and fades run across block
    // borders.
    rig.host.setBlockSizes ({ 480, 7, 301 });
    // The count is taken and dropped here, so that the check at the end covers the jumps alone.
    rig.host.takeAllocationCount();
    // A fixed seed gives the same jumps in each run, so a failure can be repeated.
    juce::Random random (3);
    Signal out;

    for (int jump = 0; jump < 60; ++jump)
    {
        // Single jumps at any sample, and pairs that fall inside each other's fades.
        player.addPlayPoint (random.nextInt (toSamples (1.5)), jump % 3 == 0 ? 0 : random.nextInt (600), 1.0f);

        // Each press adds a start from the first cue to the jump above, so two play points may
        // fall close together in one render.
        if (jump % 2 == 0)
            press (random.nextInt (400));
        else
            release();

        // A render of 1200 samples is 25 ms. Every tenth one is 125 ms, which lets the fades end
        // before the next jump.
        const auto stretch = rig.host.render (Signal (jump % 10 == 0 ? 6000 : 1200));
        out.insert (out.end(), stretch.begin(), stretch.end());
    }

    // 500 Hz is the highest of the four tones and so takes the largest steps; half as much again
    // is left for the fades.
    EXPECT_LT (largestStep (out), 1.5 * stepOfSine (500.0, loadedPeak));
    // Silence would have no clicks either, so the output must also be loud enough.
    EXPECT_GT (rms (out), 0.3);
    EXPECT_EQ (rig.host.takeAllocationCount(), 0);
}

TEST_F (Playback, CueButtonsSetPlayAndClear)
{
    // The button is held for 10 ms of audio and then let go, so a click also moves a playing clip
    // on by 10 ms.
    const auto click = [this] (int index)
    {
        rig.set (player, index, 1.0f);
        rig.host.renderSilence (0.01);
        rig.set (player, index, 0.0f);
    };

    click (PlayerParam::firstCue + 2);
    EXPECT_NEAR (dominantFrequency (rig.host.renderSilence (0.19)), 400.0, 0.2);
    // Cue 5 is not set, so the click stores the present position: from cue 2 at 1.0 s, after 0.01
    // + 0.19 s, that is 1.2 s of 2 s, or 0.6 of the clip.
    click (PlayerParam::firstCue + 5);
    EXPECT_NEAR (player.getCuePoint (5), 0.6, 0.001);

    // Another 1.01 s takes the position from 1.2 s to 2.21 s, past the end at 2.0 s. A click there
    // must not store a cue.
    rig.host.renderSilence (1.0);
    click (PlayerParam::firstCue + 6);
    EXPECT_EQ (player.getCuePoint (6), SamplePlayer::unsetCue) << "the clip has run out";

    click (PlayerParam::firstClearCue);
    tap();
    EXPECT_NEAR (dominantFrequency (rig.host.renderSilence (0.2)), 200.0, 0.2) << "no first cue means the start";
}

TEST_F (Playback, ItsSlicerRepeatsAPartOfTheClipsMeasure)
{
    player.play (toSamples (0.5), 1.0f, false);
    rig.host.renderSilence (0.01);
    // An eighth of the clip's two-second measure is 0.25 s, so the slice runs from 0.5 to 0.75 s.
    rig.set (player, PlayerParam::sliceLength, 0.125f);
    rig.set (player, PlayerParam::sliceTrigger, 1.0f);
    rig.host.renderSilence (1.1);
    // The play has run for 0.01 + 1.1 = 1.11 s since 0.5 s. That is four slices of 0.25 s and 0.11
    // s more, which gives 0.61 s.
    EXPECT_NEAR (player.getPlayPosition(), toSamples (0.61), 1.0);

    // Switched off again, the clip plays on from where the slice stood.
    const auto released = player.getPlayPosition();
    rig.set (player, PlayerParam::sliceTrigger, 0.0f);
    rig.host.renderSilence (0.5);
    EXPECT_NEAR (player.getPlayPosition(), released + toSamples (0.5), 64.0);
}

// The players sound at 200 Hz and 1000 Hz, so the amplitude at one frequency tells whether that
// player is in the mix.
TEST_F (Playback, OnlySoloedPlayersAndRenderedBlocksAreMixed)
{
    auto& second = rig.processor->getPlayer (1);
    second.loadAudio (stereo (sine (1000.0, 5.0, defaultRate, 0.2f)));
    second.play (0, 1.0f, false);
    player.play (0, 1.0f, false);
    rig.set (second, PlayerParam::solo, 1.0f);
    EXPECT_LT (amplitudeAt (slice (rig.host.renderSilence (0.2), 0.1, 0.2), 200.0), 0.001);

    rig.set (second, PlayerParam::solo, 0.0f);
    EXPECT_NEAR (amplitudeAt (rig.host.renderSilence (0.2), 200.0), loadedPeak, 0.01);

    // The player is playing when the new file is given to it. The peak of 0.2 belongs to the
    // second player alone, so neither the old clip nor the noise may add to it after the first 20
    // ms.
    player.loadAudio (writeWav (homeFolder().getChildFile ("next.wav"), stereo (noise (20.0)), 44100.0));
    EXPECT_NEAR (peak (slice (rig.host.renderSilence (0.2), 0.02, 0.2)), 0.2, 0.005);
}

TEST_F (Playback, AFileLoadedWhilePlayingFadesTheOldClipOutAndSoundsNothingOfTheNew)
{
    constexpr double otherHz = 1000.0, newHz = 5000.0;
    constexpr float otherLevel = 0.2f;

    // The other player keeps the deck's output selected while this one loads.
    auto& other = rig.processor->getPlayer (1);
    other.loadAudio (stereo (sine (otherHz, 5.0, defaultRate, otherLevel)));
    other.play (0, 1.0f, false);
    player.play (0, 1.0f, false);
    auto heard = rig.host.renderSilence (0.2);

    player.loadAudio (writeWav (homeFolder().getChildFile ("next.wav"), stereo (sine (newHz, 1.0))));
    const auto loadStart = heard.size();

    // Renders at least 20 blocks of 10 ms, even if the file loads at once, and then goes on while
    // it loads, up to 10 s.
    for (int block = 0; block < 1000 && (block < 20 || player.isLoading()); ++block)
    {
        const auto stretch = rig.host.renderSilence (0.01);
        heard.insert (heard.end(), stretch.begin(), stretch.end());
    }

    ASSERT_TRUE (player.hasSamples());
    const auto after = rig.host.renderSilence (0.2);
    heard.insert (heard.end(), after.begin(), after.end());

    const Samples fromLoad = Samples (heard).subspan (loadStart);
    // Both tones sound together, so their steepest steps may add up. The stretch before the load
    // is included, so the join is checked as well.
    EXPECT_LT (largestStep (heard), 1.2 * (stepOfSine (200.0, loadedPeak) + stepOfSine (otherHz, otherLevel)));
    EXPECT_LT (amplitudeAt (fromLoad.subspan ((size_t) toSamples (0.02)), 200.0), 0.001) << "the old clip fades out";
    EXPECT_LT (amplitudeAt (fromLoad, newHz), 0.001) << "nothing of the new clip before it starts";
    EXPECT_NEAR (amplitudeAt (after, otherHz), otherLevel, 0.01);
}

TEST_F (Playback, KeepsItsPitchAndItsCuesAtANewSampleRate)
{
    // This clip comes from memory with no file to read again, so it has to be carried over to the
    // new rate by the player itself.
    auto& unsaved = rig.processor->getPlayer (1);
    unsaved.loadAudio (stereo (sine (700.0, 1.0)));
    player.setCuePoint (5, 0.3f);
    rig.host.prepare (96000.0, 512);
    // After the change of rate the player may be without samples for a while, so the test waits
    // for them before playing.
    ASSERT_TRUE (waitUntil ([&] { return player.hasSamples(); }));
    settle();
    // Cues are fractions of the clip and need no conversion when its number of samples changes.
    EXPECT_EQ (player.getCuePoint (5), 0.3f);

    for (const auto& [each, hertz] : { std::pair (&player, 200.0), std::pair (&unsaved, 700.0) })
    {
        each->play (0, 1.0f, false);
        // The rate is passed on to the measuring too. Samples kept as they were at 48000 Hz would
        // sound an octave too high, at 400 and 1400 Hz.
        EXPECT_NEAR (dominantFrequency (slice (rig.host.renderSilence (0.4), 0.2, 0.4, 96000.0), 96000.0), hertz, 0.5);
        each->stop();
    }
}

TEST (PlayerSync, GuessesTempoAndLengthFromTheClip)
{
    Instrument rig;
    auto& player = rig.player;
    player.setPlayMode (PlayMode::Loop);

    // In each case the length is measures * 4 beats * 60 / bpm. Three seconds at 120 bpm would be
    // one and a half measures, so 80 bpm and one whole measure are expected.
    for (const auto& [seconds, bpm, measures] : { std::tuple (2.0, 120.0f, 1.0f), std::tuple (3.0, 80.0f, 1.0f),
                                                  std::tuple (0.5, 120.0f, 0.25f), std::tuple (8.0, 120.0f, 4.0f) })
    {
        player.loadAudio (stereo (silence (seconds)));
        player.setToLikelyLoopLength (0.0);
        EXPECT_FLOAT_EQ (player.getBPM(), bpm);
        EXPECT_EQ (player.valueOf (PlayerParam::measureLengthBase), measures);
    }

    // The last clip lasts 8 s and fills four host measures at its own speed. Fitted into two
    // measures it has to run twice as fast.
    EXPECT_DOUBLE_EQ (player.calculateSyncTempo(), 1.0);
    player.setSyncedLength (2.0f);
    EXPECT_DOUBLE_EQ (player.calculateSyncTempo(), 2.0);
    player.calculateLoopRepeats();
    EXPECT_EQ (player.valueOf (PlayerParam::measureLengthBase), 4.0f);
}

TEST (PlayerSync, ALoopOfOneHostBarFitsItWithOrWithoutATimeSignature)
{
    // The host's phase counts four beats in 4/4 and two without a signature: a loop as long as that bar fits it at a
    // tempo of 1 at every rate and tempo.
    for (const bool givesSignature : { true, false })
        for (const double rate : { 44100.0, 48000.0, 96000.0 })
            for (const double bpm : { 90.0, 120.0, 140.0 })
            {
                SCOPED_TRACE (juce::String (givesSignature ? "4/4" : "no signature") + " at " + juce::String (rate)
                              + " Hz and " + juce::String (bpm) + " bpm");
                Instrument rig (rate, 480, givesSignature);
                rig.host.getPlayHead().bpm = bpm;
                rig.host.renderSilence (0.05);

                // At 120 bpm this gives 2 s in 4/4 and 1 s without a signature.
                const auto barSeconds = (givesSignature ? 4.0 : 2.0) * 60.0 / bpm;
                auto& player = rig.player;
                // The length is rounded to a whole sample, since 140 bpm at 48000 Hz gives 82285.7
                // samples. That puts the tempo off by a few millionths, well within the tolerance.
                rig.load (player, Signal ((size_t) std::round (barSeconds * rate), 0.1f));
                player.setPlayMode (PlayMode::Loop);
                rig.set (player, PlayerParam::measureLengthBase, 1.0f);
                EXPECT_NEAR (player.calculateSyncTempo(), 1.0, 1.0e-4);
            }
}

TEST (PlayerSync, ALoopEntersWhereTheHostIsInItsBeatsAndAtItsStartWithoutATimeSignature)
{
    // A loop of two measures of four tones, launched in time for the host's fifth beat while a hand on the deck holds
    // it at normal speed and off the beat. In 4/4 it enters half way through, at its third tone; without a time
    // signature it has no beats to place itself in, and starts at the top.
    for (const auto& [givesSignature, hertz] : { std::pair (true, 400.0), std::pair (false, 200.0) })
    {
        SCOPED_TRACE (givesSignature ? "4/4" : "no signature");
        Instrument rig (defaultRate, 480, givesSignature);
        auto& player = rig.player;
        rig.load (player, melody ({ 200.0, 300.0, 400.0, 500.0 }, 0.5));
        player.setPlayMode (PlayMode::Loop);
        rig.set (player, PlayerParam::syncLock, 1.0f);
        rig.set (player, PlayerParam::measureLengthBase, 2.0f);
        rig.set (rig.deck, DeckParam::slipMode, 0.0f);

        // Resync goes off when a playing player is scratched, so the player runs briefly under the
        // hand and is then stopped. The hand stays on the deck for the launch.
        player.play (0, 1.0f, false);
        rig.deck.setMouseScratching (true);
        rig.deck.setMouseScratch (200.0f / rig.deck.valueOf (DeckParam::sensitivity));
        rig.host.renderSilence (0.1);
        settle();
        player.stop();
        rig.host.renderSilence (0.1);
        ASSERT_FALSE (player.param (PlayerParam::resync).isOn());

        constexpr double beatsPerLoop = 8.0, launchBeat = 2.9, secondsPerBeat = 0.5;
        const auto ppq = rig.host.getPlayHead().ppq;
        // Waits for the next beat that is 2.9 past a multiple of 8. With the host at beat 5 that
        // is 10.9, so 5.9 beats or 2.95 s are rendered.
        const auto beatsToLaunch = launchBeat + beatsPerLoop * std::ceil ((ppq - launchBeat) / beatsPerLoop) - ppq;
        rig.host.render (Signal ((size_t) toSamples (beatsToLaunch * secondsPerBeat)));

        rig.set (player, PlayerParam::launch, 1.0f);
        rig.set (player, PlayerParam::launch, 0.0f);
        const auto out = rig.host.renderSilence (1.2);
        // From beat 2.9 to beat 4 are 1.1 beats or 0.55 s, so the first half second is silent and
        // the window from 0.65 to 0.95 s lies within the first tone to be heard.
        EXPECT_EQ (peak (slice (out, 0.0, 0.5)), 0.0);
        EXPECT_NEAR (pitchBetween (out, 0.65, 0.95), hertz, 0.5);
    }
}
} // namespace spinroll::test
