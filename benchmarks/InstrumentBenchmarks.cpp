/*
 * Times the whole instrument in several situations: idle, scratched, with effects, flooded with
 * MIDI, being created and painting its editor. Performance owns the processor, its play head and
 * its noise; prepareBlock() sets up the next block of input, MIDI and scratch movement, and
 * processBlock() then renders it, so the two must alternate. The block scenarios warm up with
 * playFor() and pass the pair to timeBlocks(), while NewInstance and MainEditorFrame keep their
 * own loops.
 */
#include "BlockTiming.h"
#include "effects_host/EffectsHost.h"
#include "plugin/SpinrollProcessor.h"
#include "support/Signals.h"
#include "support/TemporaryHome.h"
#include "support/TestHost.h"

#include <unistd.h>

namespace spinroll
{
namespace
{
using Type = INTERNAL_PLUGIN_TYPE;

// Turns the loop at least once, so messages already waiting are handled even when the condition
// holds from the start. There is no time limit: the condition has to come true in the end.
void turnMessageLoopUntil (const std::function<bool()>& condition)
{
    do
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    while (! condition());
}

/** The instrument with noise at its input, in the hands of a DJ who may be scratching. */
class Performance
{
public:
    explicit Performance (int blockSize) : block (4, blockSize)
    {
        instrument->setPlayHead (&playHead);
        instrument->prepareToPlay (benchmarkRate, blockSize);
        turnMessageLoopUntil ([this] { return ! instrument->isBusy(); });
    }

    ~Performance() { instrument->setPlayHead (nullptr); }

    void startScratchingAllPlayers()
    {
        const auto file =
            test::writeWav (test::homeFolder().getChildFile ("clip.wav"), test::stereo (test::noise (20.0)));

        for (int index = 0; index < SpinrollProcessor::numPlayers; ++index)
        {
            auto& player = instrument->getPlayer (index);
            player.loadAudio (file);
            // The start point below is half the clip's length, so the samples have to be there
            // first.
            turnMessageLoopUntil ([&] { return player.hasSamples(); });
            player.play (player.getClipLength() / 2, 1.0f, true);
        }

        isScratching = true;
        instrument->getDeck().setMouseScratching (true);
    }

    void addEffects (const std::vector<Type>& types)
    {
        for (const auto type : types)
            instrument->getDeck().getEffectsHost()->loadEffect (InternalPlugin::CreatePluginInstance (type).release());
    }

    /** Five effects on each player's chain and two on the deck's, each chain given its own mix of kinds. */
    void addEffectsToEveryChain()
    {
        const std::vector<Type> kinds { Type::delay,   Type::reverb,     Type::compressor, Type::autoFilter,
                                        Type::flanger, Type::bitCrusher, Type::tremolo };
        // The iterator is shared by all calls of load, so each chain goes on where the last one
        // stopped: with seven kinds, player 0 gets delay to flanger, and player 1 bitCrusher,
        // tremolo, delay, reverb and compressor.
        auto next = kinds.begin();
        const auto load = [&] (EffectsHost& host, int count)
        {
            for (int i = 0; i < count; ++i, next = std::next (next) == kinds.end() ? kinds.begin() : std::next (next))
                host.loadEffect (InternalPlugin::CreatePluginInstance (*next).release());
        };

        for (int index = 0; index < SpinrollProcessor::numPlayers; ++index)
            load (*instrument->getPlayer (index).getEffectsHost(), 5);

        load (*instrument->getDeck().getEffectsHost(), 2);
        turnMessageLoopUntil ([this] { return ! instrument->isBusy(); });
    }

    /** The MIDI that every block from now on brings, in place of none. */
    void setBlockMidi (const juce::MidiBuffer& events) { blockMidi = events; }

    /** Strokes of up to three times the speed, four a second, with the crossfader cutting twice in each. */
    void prepareBlock()
    {
        const auto numSamples = block.getNumSamples();
        const auto offset = (size_t) playHead.timeInSamples % (input.size() - (size_t) numSamples);
        playHead.advance (numSamples);
        block.clear();
        midi = blockMidi;

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input.data() + offset, numSamples);

        if (! isScratching)
            return;

        auto& deck = instrument->getDeck();
        const auto angle = juce::MathConstants<double>::twoPi * 4.0 * (double) playHead.timeInSamples / benchmarkRate;
        // The stroke peaks at 3 times 200 over the sensitivity: 3 at a setting of 200, 6 at 100. A
        // higher sensitivity thus gets a smaller hand movement for the same speed.
        deck.setMouseScratch (3.0f * (float) std::sin (angle) * 200.0f / deck.valueOf (DeckParam::sensitivity));
        instrument->param (SpinrollProcessor::crossfade).setValue (0.75f + 0.25f * (float) std::sin (2.0 * angle));
    }

    void processBlock() { instrument->processBlock (block, midi); }

    // Renders whole blocks until at least that time has passed: 9600 samples in blocks of 512 take
    // 19 blocks, not 18.75.
    void playFor (double seconds)
    {
        for (auto left = test::toSamples (seconds); left > 0; left -= block.getNumSamples())
        {
            prepareBlock();
            processBlock();
        }
    }

    SpinrollProcessor& getInstrument() const { return *instrument; }

    /** The noise at the input, in stereo, for the peer compressor to be given the same. */
    juce::AudioBuffer<float> getInput() const { return test::stereo (input); }

private:
    const test::Signal input = test::noise (1.0);
    // Declared before the instrument, which is given a pointer to it, so that it is destroyed
    // later.
    test::TestPlayHead playHead;
    const std::unique_ptr<SpinrollProcessor> instrument = SpinrollProcessor::create();
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi, blockMidi;
    bool isScratching = false;
};

void Instrument (benchmark::State& state, bool scratching, const std::vector<Type>& effects)
{
    const auto blockSize = (int) state.range (0);
    Performance performance (blockSize);
    performance.addEffects (effects);

    if (scratching)
        performance.startScratchingAllPlayers();

    // One untimed second carries the instrument past its first blocks, so that start-up work does
    // not show in the worst block.
    performance.playFor (1.0);
    const auto peerInput = performance.getInput();
    timeBlocks (
        state, blockSize, [&] { performance.prepareBlock(); }, [&] { performance.processBlock(); }, &peerInput);

    // Players past the end of their clips would have less to do and make the figures look too
    // good. Player 0 stands for the rest, since all were started alike.
    if (scratching && ! performance.getInstrument().getPlayer (0).PosIsInSample())
        state.SkipWithError ("the players ran out of their clips");
}

enum class Flood
{
    programChanges,
    channelPressure,
    clockTicks,
    controllers,
    noteOns,
    notesOnSixteenChannels
};

// Builds one block's worth of events in time order. Controllers and note-ons all fall on sample 0,
// and the other kinds are spread evenly: 128 events in 512 samples come 4 samples apart, and 2048
// come four to a sample. A count of 0 gives an empty buffer and never reaches the division.
// Controllers work out their own channel: event 300 is controller 44 on channel 3, and 2048 events
// cover 128 controllers on each of the 16 channels.
juce::MidiBuffer makeFlood (Flood kind, int count, int blockSize)
{
    juce::MidiBuffer events;

    for (int i = 0; i < count; ++i)
    {
        const auto channel = kind == Flood::notesOnSixteenChannels ? 1 + i % 16 : 1;
        const auto time = kind == Flood::noteOns || kind == Flood::controllers ? 0 : i * blockSize / count;
        const auto message = [&]
        {
            switch (kind)
            {
                case Flood::programChanges: return juce::MidiMessage::programChange (channel, i % 128);
                case Flood::channelPressure: return juce::MidiMessage::channelPressureChange (channel, i % 128);
                case Flood::clockTicks: return juce::MidiMessage::midiClock();
                // What a plug-in wrapper makes of a host that moves its controller parameters all at once.
                case Flood::controllers: return juce::MidiMessage::controllerEvent (1 + i / 128 % 16, i % 128, i % 128);
                case Flood::noteOns: return juce::MidiMessage::noteOn (channel, i % 128, (juce::uint8) 100);
                case Flood::notesOnSixteenChannels: break;
            }

            const auto note = (i / 16) % 128;
            return i % 32 < 16 ? juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100)
                               : juce::MidiMessage::noteOff (channel, note);
        }();

        events.addEvent (message, time);
    }

    return events;
}

/** Five scratched players and 27 effects on their chains, with a block of MIDI events of one kind in every block. */
void MidiFlood (benchmark::State& state, Flood kind)
{
    constexpr int blockSize = 512;
    const auto numEvents = (int) state.range (0);
    Performance performance (blockSize);
    performance.addEffectsToEveryChain();
    performance.startScratchingAllPlayers();
    performance.playFor (0.2);
    // Set after the warm-up, so that the first flooded block is a timed one.
    performance.setBlockMidi (makeFlood (kind, numEvents, blockSize));
    timeBlocks (
        state, blockSize, [&] { performance.prepareBlock(); }, [&] { performance.processBlock(); });

    // A percentage of a core times the block's 10.67 ms gives the time per block, and 1e4 turns
    // that into microseconds: 10 % is 1067 us, or about 2.1 us for each of 512 events. The players
    // and effects are part of that time. Without events there is nothing to divide by.
    if (numEvents > 0)
        state.counters["us per event"] =
            state.counters["% of a core"] * (blockSize / benchmarkRate) * 1.0e4 / numEvents;
}

// The second field of statm is the resident set in pages: 50000 pages of 4096 bytes are 204.8 MB.
// A file that cannot be read gives 0.
double residentMegabytes()
{
    const auto pages = juce::StringArray::fromTokens (juce::File ("/proc/self/statm").loadFileAsString(), false)[1];
    return pages.getDoubleValue() * (double) getpagesize() / 1.0e6;
}

void NewInstance (benchmark::State& state)
{
    // The instances live until the function ends, so their memory adds up for the average below
    // and their destruction is not timed.
    std::vector<std::unique_ptr<SpinrollProcessor>> instances;
    const auto before = residentMegabytes();

    for ([[maybe_unused]] auto iteration : state)
    {
        auto& instance = *instances.emplace_back (SpinrollProcessor::create());

        while (instance.isBusy())
            std::this_thread::yield();

        instance.prepareToPlay (benchmarkRate, 512);
    }

    state.counters["MB each"] = (residentMegabytes() - before) / (double) instances.size();
}

/** Paints all of the editor, which is more than any frame on the screen does, at a display scale given in tenths. */
void MainEditorFrame (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return state.SkipWithError ("there is no display");

    Performance performance (512);
    performance.startScratchingAllPlayers();
    turnMessageLoopUntil (
        [&] { return (performance.playFor (0.1), performance.getInstrument().getFocusedSampler() != nullptr); });

    const std::unique_ptr<juce::AudioProcessorEditor> editor (performance.getInstrument().createEditor());
    const auto scale = (float) state.range (0) / 10.0f;
    juce::Image frame (juce::Image::RGB, juce::roundToInt ((float) editor->getWidth() * scale),
                       juce::roundToInt ((float) editor->getHeight() * scale), true);

    for ([[maybe_unused]] auto iteration : state)
    {
        // Between frames the instrument plays 25 ms and one turn of the message loop delivers what
        // is waiting, both off the clock, so each frame paints a state that has moved on.
        state.PauseTiming();
        performance.playFor (0.025);
        turnMessageLoopUntil ([] { return true; });
        state.ResumeTiming();

        juce::Graphics g (frame);
        g.addTransform (juce::AffineTransform::scale (scale));
        editor->paintEntireComponent (g, true);
    }

    state.SetLabel (std::to_string (frame.getWidth()) + " x " + std::to_string (frame.getHeight()));
}

void atBothBlockSizes (benchmark::internal::Benchmark* scenario)
{
    scenario->Arg (512)->Arg (64)->UseManualTime()->Unit (benchmark::kMicrosecond);
}
} // namespace

// Real time counts the wait for isBusy() in full, work on other threads included.
BENCHMARK (NewInstance)->Iterations (4)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (Instrument, Idle, false, {})->Apply (atBothBlockSizes);
BENCHMARK_CAPTURE (Instrument, FivePlayersScratched, true, {})->Apply (atBothBlockSizes);
BENCHMARK_CAPTURE (Instrument, WithFourEffects, true, { Type::delay, Type::reverb, Type::compressor, Type::autoFilter })
    ->Apply (atBothBlockSizes);

// The run without events is the baseline to compare the floods with.
void atFloodSizes (benchmark::internal::Benchmark* scenario)
{
    scenario->Arg (0)->Arg (128)->Arg (512)->Arg (2048)->UseManualTime()->Unit (benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE (MidiFlood, ProgramChanges, Flood::programChanges)->Apply (atFloodSizes);
BENCHMARK_CAPTURE (MidiFlood, ChannelPressure, Flood::channelPressure)->Apply (atFloodSizes);
BENCHMARK_CAPTURE (MidiFlood, ClockTicks, Flood::clockTicks)->Apply (atFloodSizes);
BENCHMARK_CAPTURE (MidiFlood, ControllersAtOnce, Flood::controllers)->Apply (atFloodSizes);
BENCHMARK_CAPTURE (MidiFlood, NoteOnsAtOnce, Flood::noteOns)->Apply (atFloodSizes);
BENCHMARK_CAPTURE (MidiFlood, NotesOnSixteenChannels, Flood::notesOnSixteenChannels)->Apply (atFloodSizes);
BENCHMARK (MainEditorFrame)->ArgName ("scale x10")->Arg (10)->Arg (25)->Unit (benchmark::kMillisecond);

} // namespace spinroll
