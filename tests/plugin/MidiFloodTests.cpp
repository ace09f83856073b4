#include "effects_host/EffectsHost.h"
#include "plugin/InstrumentRig.h"
#include "support/AllocationCounter.h"
#include "support/MidiCopy.h"

namespace spinroll::test
{
namespace
{
/** Counts the events of each block that reaches it, deep in a chain. */
struct MidiCounter : ProbeProcessor
{
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        ProbeProcessor::processBlock_internal (buffer, midi);
        eventsSeen = midi.getNumEvents();
    }

    std::atomic<int> eventsSeen { -1 };
};

/** The instrument with effects on a player's chain and on the deck's, and a counter at the end of the deck's. */
struct FloodRig : InstrumentRig
{
    FloodRig()
    {
        for (auto* chain : { instrument->getPlayer (0).getEffectsHost(), instrument->getDeck().getEffectsHost() })
            for (const auto type : { INTERNAL_PLUGIN_TYPE::delay, INTERNAL_PLUGIN_TYPE::compressor })
                chain->loadEffect (InternalPlugin::CreatePluginInstance (type).release());

        instrument->getDeck().getEffectsHost()->loadEffect (counter = new MidiCounter());
        waitUntilIdle();
        host.render (sine (440.0, 0.5));
    }

    /** One block with these events, as a host hands it over, in milliseconds; its allocations go to `allocations`. */
    double processBlock (const juce::MidiBuffer& events, int& allocations)
    {
        block.clear();
        block.copyFrom (0, 0, tone.data(), block.getNumSamples());
        midi.clear();
        midi.addEvents (events, 0, -1, 0);

        const juce::ScopedLock lock (instrument->getCallbackLock());
        const AllocationCounter counted;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        instrument->processBlock (block, midi);
        const auto milliseconds = juce::Time::getMillisecondCounterHiRes() - start;
        allocations += counted.getCount();
        host.getPlayHead().advance (block.getNumSamples());
        return milliseconds;
    }

    MidiCounter* counter = nullptr;
    const Signal tone = sine (440.0, 0.1);
    juce::AudioBuffer<float> block { 4, 512 };
    juce::MidiBuffer midi;
};

juce::MidiBuffer flood (const std::function<juce::MidiMessage (int)>& messageNumber, int count, bool allAtOnce)
{
    juce::MidiBuffer events;

    for (int i = 0; i < count; ++i)
        events.addEvent (messageNumber (i), allAtOnce ? 0 : i * 511 / count);

    return events;
}

/** Blocks past the room that is set aside for a block's MIDI, as a controller that sends per-note pressure on every
    channel at a large block size sends them, or a long dump; and the time in the block of the releases behind them.
*/
struct FloodPastTheRoom
{
    const char* kind;
    juce::MidiBuffer events;
    int releaseTime;
};

std::vector<FloodPastTheRoom> floodsPastTheRoom()
{
    const auto pressures = [] (int count)
    {
        return flood ([] (int i) { return juce::MidiMessage::aftertouchChange (1 + i % 16, i / 16 % 128, i % 128); },
                      count, false);
    };

    const std::vector<juce::uint8> dumped (30000, 0x11);
    juce::MidiBuffer dump;
    dump.addEvent (juce::MidiMessage::createSysExMessage (dumped.data(), (int) dumped.size()), 0);

    return { { "4,096 key pressures", pressures (4096), 510 },
             { "16,384 key pressures", pressures (16384), 510 },
             { "a 30 KB dump", dump, 10 } };
}
} // namespace

TEST (MidiFlood, ABlockOfThousandsOfEventsOfAnyKindCostsInStepWithThemAndReachesTheChainsWhole)
{
    FloodRig rig;

    const struct
    {
        const char* kind;
        std::function<juce::MidiMessage (int)> message;
        bool allAtOnce;
    } floods[] {
        { "note-ons", [] (int i) { return juce::MidiMessage::noteOn (1 + i / 128 % 16, i % 128, (juce::uint8) 100); },
          true },
        { "program changes", [] (int) { return juce::MidiMessage::programChange (1, 5); }, false },
        { "key touches", [] (int i) { return juce::MidiMessage::channelPressureChange (1, i % 128); }, false },
        { "clock ticks", [] (int) { return juce::MidiMessage::midiClock(); }, false },
        { "controllers", [] (int i) { return juce::MidiMessage::controllerEvent (1 + i % 16, 20 + i % 8, i % 128); },
          false },
    };

    // Timed against an eighth as many, so that the figure holds on any machine and under a sanitiser: a cost that
    // grows with the square of the events grows sixty-fourfold.
    constexpr int fewEvents = reservedMidiEvents / 8;

    for (const auto& [kind, message, allAtOnce] : floods)
    {
        SCOPED_TRACE (kind);
        const auto quickest = [&] (int numEvents)
        {
            const auto events = flood (message, numEvents, allAtOnce);
            auto best = std::numeric_limits<double>::max();

            for (int repeat = 0; repeat < 5; ++repeat)
            {
                int allocations = 0;
                best = std::min (best, rig.processBlock (events, allocations));
                EXPECT_EQ (allocations, 0);
                EXPECT_EQ (rig.counter->eventsSeen, numEvents);
            }

            return best;
        };

        const auto fewTake = quickest (fewEvents);
        EXPECT_LT (quickest (reservedMidiEvents), 16.0 * fewTake);
    }
}

// Blocks of the same length that hold other events: what each processor takes from a block is worked out once for all.
TEST (MidiFlood, AProcessorDeepInAChainHoldsTheKeysOfEachBlockThatReachesIt)
{
    FloodRig rig;
    const auto keyOf = [] (int i) { return std::pair { 1 + i / 128 % 16, i % 128 }; };
    const auto allKeys = [&] (bool on)
    {
        return flood (
            [&] (int i)
            {
                const auto [channel, key] = keyOf (i);
                return on ? juce::MidiMessage::noteOn (channel, key, (juce::uint8) 100)
                          : juce::MidiMessage::noteOff (channel, key);
            },
            reservedMidiEvents, true);
    };

    for (const bool on : { true, false, true, true, false })
    {
        SCOPED_TRACE (on);
        int allocations = 0;
        rig.processBlock (allKeys (on), allocations);
        EXPECT_EQ (allocations, 0);

        for (int i = 0; i < reservedMidiEvents; ++i)
            ASSERT_EQ (rig.counter->keyboardState.isNoteOn (keyOf (i).first, keyOf (i).second), on) << i;
    }
}

TEST (MidiFlood, APlayerPlaysOnThroughNotesLeftHeldAndEventsStampedPastTheBlock)
{
    const auto heldNotes = flood ([] (int i) { return juce::MidiMessage::noteOn (1 + i / 128 % 16, i % 128, 0.8f); },
                                  reservedMidiEvents, true);
    juce::MidiBuffer late;

    for (const auto time : { 512, 600, 100000, std::numeric_limits<int>::max() })
        late.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), time);

    for (const auto& events : { juce::MidiBuffer(), heldNotes, late })
    {
        SCOPED_TRACE (events.getNumEvents());
        FloodRig rig;
        rig.loadTone (300.0, 4.0);
        rig.instrument->getPlayer (0).play (0, 1.0f, true);
        rig.host.renderSilence (0.3);

        int allocations = 0;
        rig.processBlock (events, allocations);

        // The tone at the level that it is heard without them, from the block after on.
        for (int tenth = 0; tenth < 10; ++tenth)
            EXPECT_NEAR (rms (rig.host.renderSilence (0.1)), 0.707 / 2.0, 0.06) << tenth;
    }
}

// The last events of a block are the ones that let go, and a room set aside for MIDI is no limit.
TEST (MidiFlood, AReleaseBehindAFloodPastTheRoomLetsTheDeckGoStopsAGateAndLetsGoOfALoopsLaunch)
{
    constexpr int touchNote = 60, gateNote = 36, loopNote = 38;
    const auto notes = { touchNote, gateNote, loopNote };

    for (const auto& [kind, events, releaseTime] : floodsPastTheRoom())
    {
        SCOPED_TRACE (kind);
        FloodRig rig;
        auto& deck = rig.instrument->getDeck();
        auto& gate = rig.instrument->getPlayer (0);
        auto& loop = rig.instrument->getPlayer (1);
        gate.loadAudio (InstrumentRig::writeTone (300.0));
        loop.loadAudio (InstrumentRig::writeTone (400.0));
        rig.waitUntilIdle();
        gate.setPlayMode (SamplePlayer::PlayMode::Gate);
        loop.setPlayMode (SamplePlayer::PlayMode::Loop);

        for (const auto& [parameter, note] : { std::pair { &deck.param (DeckParam::touch), touchNote },
                                               { &gate.param (PlayerParam::launch), gateNote },
                                               { &loop.param (PlayerParam::launch), loopNote } })
            parameter->mapMidiCommand ({ juce::MidiMessage::noteOn (1, note, 1.0f), juce::String() });

        juce::MidiBuffer presses, floodThenReleases (events);

        for (const auto note : notes)
        {
            presses.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
            floodThenReleases.addEvent (juce::MidiMessage::noteOff (1, note), releaseTime);
        }

        int allocations = 0;
        rig.processBlock (presses, allocations);
        ASSERT_TRUE (deck.isScratching());
        ASSERT_TRUE (gate.isPlaying());
        ASSERT_TRUE (loop.param (PlayerParam::launch).isOn());

        rig.processBlock (floodThenReleases, allocations);
        EXPECT_EQ (rig.counter->eventsSeen, floodThenReleases.getNumEvents());
        rig.host.renderSilence (0.05);
        EXPECT_FALSE (deck.isScratching());
        EXPECT_FALSE (gate.isPlaying());
        EXPECT_FALSE (loop.param (PlayerParam::launch).isOn());

        // Each copy keeps the room that it grew to.
        allocations = 0;
        rig.processBlock (floodThenReleases, allocations);
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (rig.counter->eventsSeen, floodThenReleases.getNumEvents());
    }
}

} // namespace spinroll::test
