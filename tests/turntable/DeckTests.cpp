#include "turntable/CrossfaderShape.h"
#include "turntable/CurveRun.h"
#include "turntable/Instrument.h"
#include "turntable/MouseScratcher.h"
#include "turntable/SpeedLowPass.h"
#include "turntable/StreamLevels.h"
#include "turntable/TurntableMidiAdaptor.h"
#include "turntable/VinylAdaptor.h"

#include <numeric>

namespace spinroll::test
{
TEST (SpeedLowPass, ABlockGivesWhatItsSamplesGiveOneByOneAlsoOnceSettled)
{
    // A step to a speed, held for long enough that the filter may settle on it to the last bit, and then a step back.
    constexpr size_t stepBack = 40000, blockSize = 256;
    Signal speeds (48000, 1.0f);
    std::fill (speeds.begin() + stepBack, speeds.end(), 0.5f);

    // The first settles within a few hundred samples; the second goes on trading the last bit to and fro.
    for (const auto& [cutOffHz, settles] : { std::pair { 500.0, true }, { 2.0, false } })
    {
        SCOPED_TRACE (cutOffHz);
        SpeedLowPass inBlocks, oneByOne;

        for (auto* filter : { &inBlocks, &oneByOne })
            filter->design (defaultRate, cutOffHz, 0.5);

        auto blocks = speeds;

        for (size_t start = 0; start < blocks.size(); start += blockSize)
        {
            if (start == stepBack)
            {
                EXPECT_EQ (inBlocks.isSettledOn (1.0f), settles);
            }

            inBlocks.process (std::span (blocks).subspan (start, std::min (blockSize, blocks.size() - start)));
        }

        for (size_t i = 0; i < speeds.size(); ++i)
            ASSERT_EQ (blocks[i], oneByOne.process (speeds[i])) << i;
    }
}

TEST (SpeedLowPass, FiltersARampAsItsValuesOneByOne)
{
    // Targets that move in some blocks and rest in others, long enough for the ramp to end and the filter to settle.
    juce::SmoothedValue<double> inBlocks, oneByOne;
    SpeedLowPass blockFilter, sampleFilter;

    for (auto* ramp : { &inBlocks, &oneByOne })
        ramp->reset (defaultRate, controlRampSeconds);

    for (auto* filter : { &blockFilter, &sampleFilter })
        filter->design (defaultRate, 500.0, 0.35);

    Signal block (64);

    for (int index = 0; index < 400; ++index)
    {
        const auto target = index < 300 && index % 7 < 3 ? 1.0 + 0.01 * index : 1.0;
        inBlocks.setTargetValue (target);
        oneByOne.setTargetValue (target);
        blockFilter.processRamp (inBlocks, block);

        for (const auto speed : block)
            ASSERT_EQ (speed, sampleFilter.process ((float) oneByOne.getNextValue())) << index;
    }

    EXPECT_TRUE (blockFilter.isSettledOn (1.0f));
}

TEST (CurveRun, EndsAtTheFirstSampleThatDiffersInEitherCurve)
{
    // From every start, one sample that differs at every place after it, in either curve, also one that is not a
    // number; and curves that hold their values to the end.
    constexpr int length = 70;
    const auto naive = [] (const Signal& first, const Signal& second, int start)
    {
        auto end = start + 1;

        while (end < length && first[(size_t) end] == first[(size_t) start]
               && second[(size_t) end] == second[(size_t) start])
            ++end;

        return end;
    };

    for (const auto odd : { 0.25f, std::numeric_limits<float>::quiet_NaN() })
    {
        for (int curve = 0; curve < 2; ++curve)
        {
            for (int place = 0; place <= length; ++place)
            {
                std::array<Signal, 2> curves { Signal (length, 0.5f), Signal (length, -6.0f) };

                if (place < length)
                    curves[(size_t) curve][(size_t) place] = odd;

                for (int start = 0; start < length; ++start)
                    ASSERT_EQ (endOfRun (curves[0].data(), curves[1].data(), start, length),
                               naive (curves[0], curves[1], start))
                        << "curve " << curve << ", differing at " << place << ", from " << start;
            }
        }
    }
}

TEST (StreamLevels, GiveTheMeanOfBothChannelsLevelsHoweverTheStreamIsCut)
{
    auto signal = toBuffer ({ noise (1.0), sine (300.0, 1.0, defaultRate, 0.25f) });

    for (const int blockSize : { 1, 7, 64, 100, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);
        StreamLevels levels;
        levels.prepare (signal.getNumSamples());

        for (int start = 0; start < signal.getNumSamples(); start += blockSize)
        {
            const auto length = std::min (blockSize, signal.getNumSamples() - start);
            levels.add (juce::AudioBuffer<float> (signal.getArrayOfWritePointers(), 2, start, length));
        }

        // Stretches that start and end on a multiple of the 64 samples that the levels are kept in.
        for (const auto& [start, length] : { std::pair { 0, 64 }, { 640, 6400 }, { 12800, 25600 }, { 47936, 64 } })
        {
            const auto expected =
                0.5
                * (rms (slice (channel (signal, 0), start / defaultRate, (start + length) / defaultRate))
                   + rms (slice (channel (signal, 1), start / defaultRate, (start + length) / defaultRate)));
            EXPECT_NEAR (levels.getLevel (start, length), expected, 1.0e-5) << start;
        }
    }
}

TEST (Deck, RunsAtExactlyNormalSpeedAtEveryRateAndFriction)
{
    Instrument rig;

    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        rig.host.prepare (rate, 512);
        rig.host.renderSilence (0.3);
        EXPECT_NEAR (rig.deck.getLastSpeed(), 1.0, 1.0e-5);
    }

    rig.host.prepare (defaultRate, 256);
    rig.set (rig.deck, DeckParam::friction, 0.01f);

    for (const float playing : { 0.0f, 1.0f })
    {
        rig.set (rig.deck, DeckParam::play, playing);
        rig.host.renderSilence (4.5);
        EXPECT_NEAR (rig.deck.getLastSpeed(), playing, 1.0e-5);
    }
}

TEST (Deck, MovesByItsSpeedAtEverySampleOnceItHasSettled)
{
    // Held speeds that are whole and that are not, in blocks of odd lengths: the deck's place moves by the sum of its
    // speeds, which at one speed is the speed times the samples.
    for (const float semitones : { 0.0f, 7.0f, -5.0f })
    {
        SCOPED_TRACE (semitones);
        Instrument rig;
        rig.host.setBlockSizes ({ 64, 333, 1, 512, 97 });
        rig.set (rig.deck, DeckParam::playSpeed, semitones);
        rig.host.renderSilence (2.0);
        const double speed = rig.deck.getLastSpeed();
        const auto before = rig.deck.getSlicePosition();
        constexpr int length = 64 + 333 + 1 + 512 + 97;
        rig.host.render (Signal (20 * length));
        EXPECT_EQ (rig.deck.getLastSpeed(), speed);
        EXPECT_NEAR (rig.deck.getSlicePosition() - before, speed * 20 * length, 1.0e-6);
    }
}

TEST (Deck, FollowsItsTransportControls)
{
    struct Case
    {
        int param;
        float value, speed;
    };

    Instrument rig;

    for (const auto& step : { Case { DeckParam::playSpeed, 12.0f, 2.0f }, Case { DeckParam::playSpeed, -12.0f, 0.5f },
                              Case { DeckParam::rewind, 1.0f, -4.0f }, Case { DeckParam::fastForward, 1.0f, 4.0f } })
    {
        rig.set (rig.deck, step.param, step.value);
        rig.host.renderSilence (0.4);
        EXPECT_NEAR (rig.deck.getLastSpeed(), step.speed, 0.001);
        EXPECT_NEAR (rig.processor->valueOf (SpinrollProcessor::scratch), step.speed, 0.001);
    }
}

TEST (Deck, BrakesWhenSwitchedOffAlsoAtTheLowestFriction)
{
    Instrument rig;
    rig.set (rig.deck, DeckParam::friction, 0.01f);
    rig.deck.enabled.setParamValue (0.0f);
    rig.host.renderSilence (1.0);
    EXPECT_NEAR (rig.deck.getLastSpeed(), std::pow (0.999, 100.0), 0.005);
}

TEST (Deck, SlipModeReturnsToTheHostAfterAScratch)
{
    Instrument rig;
    rig.set (rig.deck, DeckParam::slipMode, 1.0f);
    rig.deck.setMouseScratch (-2.0f);
    rig.deck.setMouseScratching (true);
    rig.host.renderSilence (0.3);
    rig.deck.setMouseScratching (false);
    settle();
    EXPECT_GT (std::abs (rig.deck.getMeasurePosition() - rig.deck.getHostPhase()), 0.2f);

    rig.renderToMeasure (0.05);
    settle();
    EXPECT_TRUE (rig.deck.param (DeckParam::sync).isOn());
    EXPECT_EQ (rig.deck.getMeasurePosition(), rig.deck.getHostPhase());
}

TEST (Deck, StaysInPhaseWithTheHostAfterSyncWithOrWithoutATimeSignatureAtAnyRateAndTempo)
{
    // Without a signature the host's phase counts a bar of two beats: 64000 samples at 48 kHz and 90 bpm, 82285.7 at
    // 96 kHz and 140 bpm, and the 44100 samples of the shared measure only at 44.1 kHz and 120 bpm.
    constexpr int blockSize = 512;

    for (const bool givesSignature : { true, false })
        for (const double rate : { 44100.0, 48000.0, 96000.0 })
            for (const double bpm : { 90.0, 120.0, 140.0 })
            {
                SCOPED_TRACE (juce::String (givesSignature ? "4/4" : "no signature") + " at " + juce::String (rate)
                              + " Hz and " + juce::String (bpm) + " bpm");
                Instrument rig (rate, blockSize, givesSignature);
                rig.host.getPlayHead().bpm = bpm;
                const auto renderBlocks = [&] (int count) { rig.host.render (Signal ((size_t) (blockSize * count))); };
                rig.set (rig.deck, DeckParam::playSpeed, 3.0f);
                renderBlocks (60);
                ASSERT_FALSE (rig.deck.param (DeckParam::sync).isOn());

                // Back at normal speed, and off the host's beat by the time it ran faster.
                rig.set (rig.deck, DeckParam::slipMode, 0.0f);
                rig.set (rig.deck, DeckParam::playSpeed, 0.0f);
                renderBlocks (40);
                rig.set (rig.deck, DeckParam::sync, 1.0f);
                auto largestDrift = 0.0f;
                auto blocksSynced = 0;

                for (int block = 0; block < 400; ++block)
                {
                    renderBlocks (1);
                    const auto drift = rig.deck.getMeasurePosition() - rig.deck.getHostPhase();
                    largestDrift = std::max (largestDrift, std::abs (drift - std::round (drift)));
                    blocksSynced += rig.deck.param (DeckParam::sync).isOn() ? 1 : 0;
                }

                EXPECT_LT (largestDrift, 1.0e-3f);
                EXPECT_EQ (blocksSynced, 400);
            }
}

TEST (Deck, HoldsWhatItShowsThroughSetsFromElsewhere)
{
    // Block after block the deck holds "Sync" off while it is scratched or braked, and shows its speed as "Scratch":
    // a value that somebody else sets in between must come back at the next block, and one that stays must not be
    // announced again.
    struct Case
    {
        const char* name;
        std::function<void (Instrument&)> start;
    };

    const std::vector<Case> cases {
        { "scratched", [] (Instrument& rig) { rig.deck.setMouseScratch (-2.0f), rig.deck.setMouseScratching (true); } },
        { "switched off", [] (Instrument& rig) { rig.deck.enabled.setParamValue (0.0f); } },
    };

    for (const auto& [name, start] : cases)
    {
        SCOPED_TRACE (name);
        Instrument rig;
        auto& sync = rig.deck.param (DeckParam::sync);
        auto& shown = rig.deck.param (DeckParam::freqTarget);
        start (rig);
        rig.host.renderSilence (0.1);
        settle();
        ASSERT_FALSE (sync.isOn());
        std::atomic<int> changes { 0 };
        sync.onChange = [&changes] { ++changes; };

        for (const auto setElsewhere : { false, true })
        {
            SCOPED_TRACE (setElsewhere);

            if (setElsewhere)
            {
                sync.setParamValue (1.0f);
                shown.setParamValue (7.0f);
            }

            changes = 0;
            rig.host.renderSilence (0.05);
            EXPECT_FALSE (sync.isOn());
            EXPECT_EQ (changes, setElsewhere ? 1 : 0);
            EXPECT_EQ (shown.getParamValue(), rig.deck.getLastSpeed());
        }

        sync.onChange = nullptr;
    }
}

TEST (Deck, RollsItsPlayersWithoutDrifting)
{
    Instrument rig;
    rig.load (rig.player, sine (300.0, 4.0));
    rig.player.play (48000, 1.0f, false);
    rig.host.renderSilence (0.2);
    rig.set (rig.deck, DeckParam::sliceLength, 1.0f / 64.0f);
    rig.set (rig.deck, DeckParam::sliceTrigger, 1.0f);
    EXPECT_EQ (rig.deck.getSliceLength(), 1500.0);

    rig.host.renderSilence (0.1);
    const auto before = rig.player.getPlayPosition();
    const auto out = rig.host.render (Signal (32 * 1500));
    EXPECT_NEAR (rig.player.getPlayPosition(), before, 0.5);
    EXPECT_LT (largestStep (out), 2.0 * stepOfSine (300.0, 0.707));

    rig.set (rig.deck, DeckParam::sliceTrigger, 0.0f);
    rig.host.renderSilence (0.5);
    EXPECT_NEAR (rig.player.getPlayPosition(), before + 24000.0, 1.0);
}

TEST (Deck, ARollLeavesAClipThatHasRunOutSilent)
{
    Instrument rig;
    rig.load (rig.player, sine (300.0, 1.0));
    rig.player.play (0, 1.0f, false);
    rig.host.renderSilence (1.5);

    rig.set (rig.deck, DeckParam::sliceLength, 1.0f / 16.0f);
    rig.set (rig.deck, DeckParam::sliceTrigger, 1.0f);
    EXPECT_EQ (peak (rig.host.renderSilence (0.5)), 0.0);
}

TEST (Deck, SliceButtonsHoldTheSlicerAndStopStopsThePlayers)
{
    Instrument rig;
    rig.load (rig.player, sine (300.0, 1.0));
    rig.player.play (0, 1.0f, false);
    rig.host.renderSilence (0.1);

    rig.set (rig.deck, DeckParam::firstSlice + 2, 1.0f);
    EXPECT_EQ (rig.deck.valueOf (DeckParam::sliceOffset), 0.25f);
    EXPECT_GT (rig.deck.getSliceLength(), 0.0);
    rig.set (rig.deck, DeckParam::firstSlice + 2, 0.0f);
    EXPECT_EQ (rig.deck.getSliceLength(), 0.0);

    rig.set (rig.deck, DeckParam::stop, 1.0f);
    EXPECT_FALSE (rig.player.isPlaying());
    EXPECT_EQ (rig.deck.valueOf (DeckParam::stop), 0.0f);
}

TEST (Deck, CueButtonsActOnTheFocusedPlayer)
{
    Instrument rig;
    auto& second = rig.processor->getPlayer (1);
    rig.set (rig.deck, DeckParam::firstClearCue, 1.0f);
    rig.set (rig.deck, DeckParam::firstCue, 1.0f);
    EXPECT_EQ (rig.player.getCuePoint (0), SamplePlayer::unsetCue) << "an empty player has no position to mark";

    rig.load (second, sine (300.0, 1.0));
    second.focus();
    ASSERT_TRUE (waitUntil ([&] { return rig.deck.getFocusedSampler() == &second; }));
    rig.set (rig.deck, DeckParam::firstCue + 2, 1.0f);
    rig.host.renderSilence (0.01);
    EXPECT_TRUE (second.isPlaying());
    EXPECT_NEAR (second.getPlayPosition(), 24000.0, 480.0);

    // A quick click is pressed and released before the message thread hears of either, and is a press all the same.
    rig.set (rig.deck, DeckParam::firstClearCue + 3, 1.0f);
    rig.set (rig.deck, DeckParam::firstClearCue + 3, 0.0f);
    ASSERT_EQ (second.getCuePoint (3), SamplePlayer::unsetCue);
    rig.host.renderSilence (0.1);

    for (const auto value : { 1.0f, 0.0f })
        rig.deck.param (DeckParam::firstCue + 3).updateValue (value, true);

    settle();
    EXPECT_NEAR (second.getCuePoint (3), second.getPlayPosition() / second.getClipLength(), 0.05);
}

TEST (Deck, KeepsItsSettingsAndForcesPartOfItsScene)
{
    juce::MemoryBlock state;
    {
        Instrument rig;
        rig.processor->setVinylControl (0, TimecodeReader::serato);
        rig.deck.getVinylAdaptor().param (VinylAdaptor::cutoff).setParamValue (-35.0f);
        rig.deck.getMidiAdaptor().setJogMode (TurntableMidiAdaptor::noJog);
        rig.processor->getDeckManager().getCrossfadeCurve().setParamValue (2.0f);
        rig.processor->getDeckManager().getCrossfade().setParamValue (0.9f);
        mapTo (rig.processor->getDeckManager().getCutButton (2), juce::MidiMessage::noteOn (1, 60, 1.0f));
        mapTo (rig.deck.param (DeckParam::tickBack), juce::MidiMessage::controllerEvent (1, 20, 63));
        rig.set (rig.deck, DeckParam::sensitivity, 40.0f);
        rig.set (rig.deck, DeckParam::touch, 1.0f);
        rig.set (rig.deck, DeckParam::playSpeed, 5.0f);
        rig.set (rig.deck, DeckParam::sliceLength, 2.0f);
        state = rig.save();
    }

    Instrument rig;
    auto& manager = rig.processor->getDeckManager();
    EXPECT_EQ (rig.processor->getVinylControlType (0), TimecodeReader::serato);
    EXPECT_EQ (rig.deck.getVinylAdaptor().param (VinylAdaptor::cutoff).getParamValue(), -35.0f);
    EXPECT_EQ (rig.deck.getVinylAdaptor().param (VinylAdaptor::freq).getParamValue(), 40.0f);
    EXPECT_EQ (rig.deck.getMidiAdaptor().getJogMode(), TurntableMidiAdaptor::noJog);
    EXPECT_EQ (manager.getCrossfadeCurve().getParamValue(), 2.0f);
    EXPECT_EQ (manager.getCrossfade().getParamValue(), 0.5f);
    EXPECT_TRUE (manager.getCutButton (2).isMappedToMidi());
    EXPECT_TRUE (rig.deck.param (DeckParam::tickBack).isMappedToMidi());
    EXPECT_EQ (rig.deck.valueOf (DeckParam::sensitivity), 40.0f);

    rig.restore (state);
    EXPECT_EQ (rig.deck.valueOf (DeckParam::sliceLength), 2.0f);
    EXPECT_EQ (rig.deck.valueOf (DeckParam::sliceOffset), 0.0f);
    EXPECT_EQ (rig.deck.valueOf (DeckParam::playSpeed), 0.0f);
    EXPECT_FALSE (rig.deck.isScratching());
}

TEST (MouseScratcher, SpreadsAMoveOverSixTicksAndLetsGoWhenDestroyed)
{
    Instrument rig;
    {
        MouseScratcher scratcher (&rig.deck);
        scratcher.startScratching (0.0f);
        scratcher.adjustMouseDistance (-72.0f);

        for (int tick = 0; tick < 7; ++tick)
        {
            scratcher.timerCallback();
            rig.host.renderSilence (0.2);
            EXPECT_NEAR (rig.deck.getLastSpeed(), tick < 6 ? -1.0 : 0.0, 0.001) << tick;
        }

        EXPECT_TRUE (rig.deck.isScratching());
    }

    EXPECT_FALSE (rig.deck.isScratching());
    rig.host.renderSilence (0.3);
    EXPECT_NEAR (rig.deck.getLastSpeed(), 1.0, 0.001);
}

TEST (CrossfaderShape, GainsOfManyPositionsAreEachPositionsGainWithinFloatRounding)
{
    // Positions past both ends and at the end stop, and a fine sweep between; the shapes of the fader's range, one that
    // only cuts at the far end and one that never cuts. The cut is a float, whose last place moves the gain by up to
    // 5 ln 10 of it in the worst case: that, and the gain's own rounding, is the bound.
    std::vector<float> positions { -0.5f, 0.0f, 0.0009f, CrossfaderShape::endStop, 1.0f, 1.5f };

    for (int step = 0; step <= 20000; ++step)
        positions.push_back ((float) step / 20000.0f);

    const auto bound = (5.0f * std::log (10.0f) + 2.0f) * std::numeric_limits<float>::epsilon();

    for (const auto& [curve, offset] : { std::pair (4.5f, 0.6f), std::pair (1.0f, 0.0f), std::pair (6.0f, 0.99f),
                                         std::pair (3.0f, 1.0f), std::pair (2.0f, 2.5f) })
    {
        const CrossfaderShape shape { curve, offset };

        for (const int deck : { 0, 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << "curve " << curve << ", offset " << offset << ", deck " << deck);

            // All at once, and in short spans at every offset, which end in partly filled sets of lanes.
            std::vector<float> gains (positions.size()), inSpans (positions.size());
            shape.getGains (deck, positions, gains);

            for (size_t start = 0, length = 1; start < positions.size(); start += length, length = length % 11 + 1)
            {
                const auto count = std::min (length, positions.size() - start);
                shape.getGains (deck, std::span (positions).subspan (start, count),
                                std::span (inSpans).subspan (start, count));
            }

            EXPECT_EQ (inSpans, gains);
            auto largest = 0.0f;

            for (size_t i = 0; i < positions.size(); ++i)
            {
                const auto expected = shape.getGain (deck, positions[i]);

                if (expected == 0.0f || expected == 1.0f)
                    ASSERT_EQ (gains[i], expected) << "at " << positions[i];
                else
                    largest = std::max (largest, std::abs (gains[i] / expected - 1.0f));
            }

            EXPECT_LE (largest, bound);
        }
    }
}

//==============================================================================
/** A player that puts out a steady level, so that the output is the crossfader's gain. */
struct Crossfader : testing::Test
{
    Crossfader()
    {
        startSteadyPlayer (rig);

        for (int cut = 0; cut < TurntableManager::numCutButtons; ++cut)
            mapTo (manager.getCutButton (cut), juce::MidiMessage::noteOn (1, cut, 1.0f));
    }

    static void startSteadyPlayer (Instrument& instrument)
    {
        instrument.player.loadAudio (stereo (constant (level, 10.0)));
        instrument.player.play (0, 1.0f, false);
        instrument.host.renderSilence (0.3);
    }

    void press (int cut, int time) { rig.host.addMidi (juce::MidiMessage::noteOn (1, cut, 1.0f), time); }
    void release (int cut, int time) { rig.host.addMidi (juce::MidiMessage::noteOff (1, cut), time); }
    float settledGain() { return rig.host.renderSilence (0.1).back() / level; }

    static constexpr float level = 0.5f;
    Instrument rig { defaultRate, 2048 };
    TurntableManager& manager = rig.processor->getDeckManager();
    MidiParam& fader = manager.getCrossfade();
};

TEST_F (Crossfader, CutsByItsCurveAndEndsOnTheLatestOfTwoMoves)
{
    for (const auto& [position, gain] :
         { std::pair (0.6f, 1.0), std::pair (0.8f, std::pow (10.0, -5.0 * std::pow (0.5, 4.5))),
           std::pair (1.0f, 0.0) })
    {
        fader.setParamValue (0.1f);
        fader.setParamValue (position);
        EXPECT_NEAR (settledGain(), gain, 0.001) << position;
    }
}

TEST_F (Crossfader, ACutEndsAtTheSampleOfItsRelease)
{
    press (2, 100);
    release (2, 1000);
    const auto out = rig.host.render (Signal (2048));
    EXPECT_EQ (out[400], 0.0f);
    EXPECT_EQ (out[999], 0.0f);
    EXPECT_GT (out[1010], 0.0f);
    EXPECT_NEAR (out[1300], level, 0.001);
    EXPECT_LT (largestStep (out), level / 200.0);
    EXPECT_EQ (fader.getParamValue(), 0.5f);
    EXPECT_EQ (rig.host.takeAllocationCount(), 0);
}

TEST_F (Crossfader, AMovingFaderGivesTheLevelsAndTheQueuedGainsThatItAlwaysHas)
{
    // Cuts and moves that begin and end within blocks of odd lengths, also while the gain still ramps to a move before.
    // The figures are what the deck gave when they were written: the levels within float rounding, and the queue that
    // a view reads, by its length and its sum.
    auto& queue = rig.processor->getDeck().getGainQueue();
    queue.discard (queue.getNumReady());
    rig.host.setBlockSizes ({ 700, 61, 1287, 2048 });
    fader.setParamValue (0.7f);
    press (2, 150);
    release (2, 900);
    press (0, 1000);
    release (0, 1030);
    auto out = rig.host.render (Signal (4096));
    fader.setParamValue (0.85f);
    const auto moved = rig.host.render (Signal (2048));
    out.insert (out.end(), moved.begin(), moved.end());

    Signal queued ((size_t) queue.getNumReady());
    queue.readFrom (queued.data(), (int) queued.size());
    const auto sum = [] (Samples values) { return std::accumulate (values.begin(), values.end(), 0.0); };
    EXPECT_NEAR (sum (out), 2019.00468, 1.0e-6 * 2019.0);
    EXPECT_EQ (queued.size(), 135u);
    EXPECT_NEAR (sum (queued), 33.6204548, 1.0e-6);

    for (const auto& [probe, level] :
         { std::pair (160, 0.487774163f), std::pair (400, 0.0232666004f), std::pair (910, 0.29799968f),
           std::pair (1015, 0.5f), std::pair (1040, 0.5f), std::pair (1300, 0.488882393f),
           std::pair (4100, 0.488600254f), std::pair (4300, 0.20962581f) })
        EXPECT_NEAR (out[(size_t) probe], level, 1.0e-6f) << "at " << probe;
}

TEST_F (Crossfader, AQueueOfGainsLeftFullTakesWhatItWouldHaveOnceItsReaderMakesRoom)
{
    // Two instruments under the same moves of the fader: one reader takes the gains after every block, the other lets
    // its queue fill and then empties it. From then on both queues must take the same gains.
    Instrument other { defaultRate, 2048 };
    startSteadyPlayer (other);
    const std::array<Instrument*, 2> rigs { &rig, &other };
    const auto queueOf = [] (Instrument* each) -> LockFreeQueue& { return each->deck.getGainQueue(); };
    const auto take = [] (LockFreeQueue& queue)
    {
        Signal values ((size_t) queue.getNumReady());
        queue.readFrom (values.data(), (int) values.size());
        return values;
    };

    for (auto* each : rigs)
        queueOf (each).discard (queueOf (each).getNumReady());

    constexpr int blocksToFill = 60, blocksCompared = 20;

    for (int block = 0; block < blocksToFill + blocksCompared; ++block)
    {
        SCOPED_TRACE (block);

        if (block == blocksToFill)
        {
            ASSERT_TRUE (queueOf (&other).isFull());
            queueOf (&other).discard (queueOf (&other).getNumReady());
        }

        for (auto* each : rigs)
        {
            each->processor->getDeckManager().getCrossfade().setParamValue (0.75f
                                                                            + 0.25f * std::sin (0.7f * (float) block));
            each->host.render (Signal (2048));
        }

        const auto read = take (queueOf (&rig));
        EXPECT_FALSE (read.empty());

        if (block >= blocksToFill)
        {
            EXPECT_EQ (take (queueOf (&other)), read);
        }
    }
}

// Transform taps from pads in one long block, more than the room set aside for a control's points, and a last press
// that holds: the cut holds as long as the pad, and lets go with it.
TEST_F (Crossfader, ACutPressedBehindAThousandTapsInOneLongBlockHoldsUntilItsRelease)
{
    constexpr int numTaps = 600, tapSamples = 8, blockLength = 8192, lastPress = numTaps * tapSamples + 1000;
    rig.host.setBlockSizes ({ blockLength });

    for (int tap = 0; tap < numTaps; ++tap)
    {
        press (2, tap * tapSamples);
        release (2, tap * tapSamples + tapSamples / 2);
    }

    press (2, lastPress);
    const auto out = rig.host.render (Signal (blockLength));
    EXPECT_NEAR (out[lastPress - 1], level, 0.001);
    EXPECT_EQ (out.back(), 0.0f);
    EXPECT_EQ (settledGain(), 0.0f);

    release (2, 0);
    EXPECT_NEAR (settledGain(), 1.0f, 0.001);
}

TEST_F (Crossfader, OverlappingCutsReturnToWhereTheFirstBegan)
{
    fader.setParamValue (0.3f);
    press (2, 0);
    EXPECT_EQ (settledGain(), 0.0f);
    press (0, 0);
    settledGain();
    EXPECT_EQ (fader.getParamValue(), 0.0f);
    release (0, 0);
    EXPECT_EQ (settledGain(), 0.0f);

    press (1, 0);
    settledGain();
    release (1, 10);
    release (2, 20);
    settledGain();
    EXPECT_FLOAT_EQ (fader.getParamValue(), 0.3f);

    manager.getCutButton (2).setParamValue (1.0f);
    manager.getCutButton (2).setParamValue (0.0f);
    EXPECT_NEAR (settledGain(), 1.0f, 0.001) << "a click between two blocks must not leave the cut held";
}
} // namespace spinroll::test
