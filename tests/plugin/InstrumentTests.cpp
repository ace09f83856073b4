#include "plugin/InstrumentRig.h"
#include "turntable/VinylAdaptor.h"

namespace spinroll::test
{
using Instrument = SpinrollProcessor;

TEST (Instrument, SumsItsInputsIntoTheLiveSignalButForThePairThatCarriesTimecode)
{
    InstrumentRig rig;
    const auto input =
        toBuffer ({ constant (0.1f, 0.1), constant (0.2f, 0.1), constant (0.3f, 0.1), constant (0.4f, 0.1) });

    const auto expectOutput = [&] (float left, float right)
    {
        const auto output = rig.host.render (input);
        EXPECT_NEAR (channel (output, 0).back(), left, 1.0e-5f);
        EXPECT_NEAR (channel (output, 1).back(), right, 1.0e-5f);
    };

    expectOutput (0.4f, 0.6f);

    rig.instrument->getDeck().getVinylAdaptor().setChannel (2);
    rig.instrument->setVinylControl (0, (TimecodeReader::VinylType) 5);
    expectOutput (0.1f, 0.2f);

    rig.instrument->setVinylControl (0, TimecodeReader::none);
    expectOutput (0.4f, 0.6f);
}

TEST (Instrument, GoesFromLiveToScratchToClipAndBackWithoutAClickOrAnAllocation)
{
    constexpr double liveHz = 200.0, clipHz = 300.0;

    InstrumentRig rig;
    rig.loadTone (clipHz, 1.0);
    rig.host.render (sine (liveHz, 1.0));
    rig.host.takeAllocationCount();

    // Each stretch is whole periods of the input, so the input itself has no step.
    Signal heard;
    const auto hear = [&] (double seconds)
    {
        const auto output = rig.host.render (sine (liveHz, seconds));
        heard.insert (heard.end(), output.begin(), output.end());
        return dominantFrequency (slice (output, seconds - 0.15, seconds));
    };

    EXPECT_NEAR (hear (0.2), liveHz, 1.0);
    rig.scratchAt (-0.5f);
    EXPECT_NEAR (hear (0.4), liveHz / 2.0, 1.0);
    rig.instrument->getDeck().setMouseScratching (false);
    EXPECT_NEAR (hear (0.4), liveHz, 1.0);
    rig.pressPad (0);
    EXPECT_NEAR (hear (0.35), clipHz, 1.0);
    EXPECT_NEAR (hear (0.6), liveHz, 1.0);

    EXPECT_LT (largestStep (heard), 1.5 * 0.707 * juce::MathConstants<double>::twoPi * clipHz / defaultRate);
    EXPECT_EQ (rig.host.takeAllocationCount(), 0);
}

TEST (Instrument, OnlyAFullPressTakesASnapshotAndClearActsOnBothEdges)
{
    InstrumentRig rig;
    auto& player = rig.instrument->getPlayer (2);
    auto& clear = rig.instrument->param (Instrument::firstClear + 2);
    rig.host.render (sine (440.0, 4.5));

    rig.instrument->param (Instrument::firstSnapshot + 2).setValue (0.5f);
    deliverMessages();
    EXPECT_FALSE (player.isLoaded());

    for (const auto edge : { 1.0f, 0.0f })
    {
        rig.pressPad (2);
        EXPECT_EQ (player.getClipLength(), toSamples (4 * 2.0));

        clear.setValue (edge);
        EXPECT_TRUE (waitUntil ([&] { return ! player.isLoaded(); }));
    }
}

TEST (Instrument, ASnapshotTakesTwoMeasuresOfTheSignatureThatAStoppedHostLeavesOut)
{
    // 3/4 at 120 bpm: a measure lasts 1.5 s, so the take goes on for 3 s after the press and its clip holds four
    // measures. The 44100 samples of a measure without a signature would give 1.84 s at 48 kHz.
    InstrumentRig rig;
    auto& player = rig.instrument->getPlayer (0);
    auto& playHead = rig.host.getPlayHead();
    playHead.timeSignature = { 3, 4 };
    rig.host.render (sine (440.0, 4.5));
    playHead.isPlaying = false;
    playHead.givesTimeSignature = false;
    rig.host.render (sine (440.0, 0.1));

    rig.pressPad (0);
    EXPECT_EQ (player.getClipLength(), 4 * toSamples (1.5));

    constexpr double block = 0.01, longest = 6.0;
    auto takenFor = 0.0;

    for (; player.isStacking() && takenFor < longest; takenFor += block)
        rig.host.render (sine (440.0, block));

    EXPECT_NEAR (takenFor, 3.0, 0.05);
}

TEST (Instrument, ARestoredOrLateClearDoesNotWipeTheRestoredClip)
{
    juce::MemoryBlock state;

    {
        InstrumentRig source;
        source.instrument->param (Instrument::firstClear).setValue (1.0f);
        deliverMessages();
        source.loadTone (330.0);
        state = stateOf (*source.instrument);
    }

    InstrumentRig rig;
    rig.instrument->param (Instrument::firstClear).setValue (1.0f);
    rig.instrument->param (Instrument::firstClear).setValue (0.0f);
    restore (*rig.instrument, state);
    rig.waitUntilIdle();

    EXPECT_TRUE (rig.instrument->param (Instrument::firstClear).isOn());
    rig.pressPad (0);
    EXPECT_NEAR (dominantFrequency (rig.settledOutput()), 330.0, 1.0);
}

TEST (Instrument, FillsItsPlayersInOrderAndThenLoadsNothing)
{
    InstrumentRig rig;

    for (int count = 1; count <= Instrument::numPlayers + 1; ++count)
        rig.instrument->loadAudio (InstrumentRig::writeTone (100.0 * count, 0.1 * count));

    rig.waitUntilIdle();

    for (int index = 0; index < Instrument::numPlayers; ++index)
        EXPECT_EQ (rig.instrument->getPlayer (index).getClipLength(), toSamples (0.1 * (index + 1)));

    EXPECT_EQ (rig.instrument->getFocusedSampler(), &rig.instrument->getPlayer (4));
}

TEST (Instrument, TwoInstancesScratchTheirOwnClipsAndEitherMayGoFirst)
{
    for (const size_t survivor : { 0u, 1u })
    {
        std::array<std::optional<InstrumentRig>, 2> rigs;
        constexpr std::array tones { 400.0, 700.0 }, speeds { 0.5, 1.5 };

        for (auto& rig : rigs)
            rig.emplace();

        for (size_t i = 0; i < rigs.size(); ++i)
        {
            rigs[i]->loadTone (tones[i]);
            rigs[i]->pressPad (0);
            rigs[i]->scratchAt ((float) speeds[i]);
        }

        for (size_t i = 0; i < rigs.size(); ++i)
            EXPECT_NEAR (dominantFrequency (rigs[i]->settledOutput()), tones[i] * speeds[i], 2.0);

        rigs[1 - survivor].reset();
        EXPECT_NEAR (dominantFrequency (rigs[survivor]->settledOutput()), tones[survivor] * speeds[survivor], 2.0);
    }
}

namespace
{
/** A slow rise names each moment of the input by its level, so that a jump in time is a step away from the input. */
constexpr double risePerSecond = 0.05;

Signal risingFrom (double startSeconds, double seconds)
{
    Signal rise ((size_t) toSamples (seconds));

    for (size_t i = 0; i < rise.size(); ++i)
        rise[i] = (float) (risePerSecond * (startSeconds + (double) i / defaultRate));

    return rise;
}
} // namespace

TEST (Instrument, ASnapshotAfterAScratchHoldsAndPlaysWhatWasHeard)
{
    // Untouched, the deck is at the present. Held still, it falls behind by the hold; pulled back, by twice the pull,
    // to before the ring's first sample.
    struct Case
    {
        float speed;
        double seconds;
    };

    for (const auto [speed, seconds] : { Case { 0.0f, 0.0 }, Case { 0.0f, 0.64 }, Case { -1.0f, 2.0 } })
    {
        SCOPED_TRACE (juce::String (speed) + " for " + juce::String (seconds) + " s");
        InstrumentRig rig;
        auto time = 0.0;
        const auto play = [&] (double length)
        {
            const auto input = risingFrom (time, length);
            time += length;
            return std::pair { input, rig.host.render (input) };
        };

        play (1.0);

        if (seconds > 0.0)
        {
            rig.scratchAt (speed);
            play (seconds);
            rig.instrument->getDeck().setMouseScratching (false);
        }

        const auto [released, heardOnRelease] = play (1.0);
        ASSERT_LT (largestDifference (slice (released, 0.5, 1.0), slice (heardOnRelease, 0.5, 1.0)), 1.0e-6);

        const auto pressedAt = time;
        rig.pressPad (0);
        const auto [recorded, heard] = play (4.5);

        // Past the player's attack it plays what it records as it comes, within the 25 ms that its speed takes to
        // reach 1: 40 ms of the rise, against the 0.64 s that a copy around a lagging read head would jump. Once the
        // player has passed its two measures, live sounds again.
        for (const auto& [from, to] : { std::pair { 0.1, 3.9 }, std::pair { 4.1, 4.5 } })
            EXPECT_LT (largestDifference (slice (recorded, from, to), slice (heard, from, to)), 0.04 * risePerSecond);

        // The clip's first half ends on what was heard just before the press.
        const auto clip = channel (rig.instrument->getPlayer (0).getClip().getMemory().takeSnapshot().samples);
        const auto middle = clip.size() / 2;
        ASSERT_GT (middle, 0u);
        EXPECT_NEAR (clip[middle - 1], risingFrom (pressedAt - 1.0 / defaultRate, 1.0 / defaultRate).front(), 1.0e-4);
    }
}

TEST (Instrument, ADeckInSyncComesBackInSyncWhenItsStateComesBeforeTheAudio)
{
    juce::MemoryBlock state;

    {
        InstrumentRig source;
        source.instrument->getDeck().param (DeckParam::sync).setValue (1.0f);
        source.host.renderSilence (0.5);
        ASSERT_TRUE (source.instrument->getDeck().param (DeckParam::sync).isOn());
        state = stateOf (*source.instrument);
    }

    // As a standalone restores its last set: before the device starts.
    auto instrument = SpinrollProcessor::create();
    instrument->setStateInformation (state.getData(), (int) state.getSize());
    TestHost host (*instrument);
    ASSERT_TRUE (host.renderUntil ([&] { return ! instrument->isBusy(); }));

    host.renderSilence (1.0);
    EXPECT_TRUE (instrument->getDeck().param (DeckParam::sync).isOn());
}

} // namespace spinroll::test
