// The built plug-in, loaded as any host would load it.

#include "effects/tone/GainProcessor.h"
#include "effects_host/EffectsHost.h"
#include "effects_host/QM_PluginFormatManager.h"
#include "hosts/RawVst3Processor.h"
#include "plugin/InstrumentRig.h"
#include "turntable/TurntableMidiAdaptor.h"

#include <numeric>

namespace spinroll::test
{
namespace
{
constexpr int touchNote = 60, jogController = 16, faderController = 8, gateNote = 36, loopNote = 38;

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SPINROLL_VST3_BUNDLE);

    auto plugin = found.isEmpty() ? nullptr : format.createInstanceFromDescription (*found[0], defaultRate, 512);

    if (plugin != nullptr)
        plugin->enableAllBuses();

    return plugin;
}

juce::AudioProcessorParameter& parameterOf (juce::AudioProcessor& plugin, const juce::String& name)
{
    return **std::ranges::find_if (plugin.getParameters(),
                                   [&] (auto* parameter) { return parameter->getName (100) == name; });
}

void map (MidiParam& parameter, const juce::MidiMessage& message)
{
    parameter.mapMidiCommand ({ message, juce::String() });
}

/** Leaves a settings file that has a jog wheel and a fader mapped. Returns how many samples one tick stands for. */
double mapController()
{
    InstrumentRig rig;
    auto& deck = rig.instrument->getDeck();
    map (deck.param (DeckParam::touch), juce::MidiMessage::noteOn (1, touchNote, 1.0f));
    map (deck.param (DeckParam::tickForward), juce::MidiMessage::controllerEvent (1, jogController, 65));
    map (deck.param (DeckParam::tickBack), juce::MidiMessage::controllerEvent (1, jogController, 63));
    map (rig.instrument->param (SpinrollProcessor::crossfade),
         juce::MidiMessage::controllerEvent (1, faderController, 0));
    return 10.0 + 250.0 * deck.param (DeckParam::sensitivity).getParamValueProp();
}

/** A state whose first player holds a tone, with the gain effect at -12 dB in the deck's chain. */
juce::MemoryBlock makeSet (double toneHz)
{
    InstrumentRig rig;
    rig.loadTone (toneHz, 30.0);

    auto effect = InternalPlugin::CreatePluginInstance (INTERNAL_PLUGIN_TYPE::gain);
    effect->param (GainProcessor::gain).setParamValue (-12.0f);
    rig.instrument->getDeck().getEffectsHost()->loadEffect (effect.release());
    return stateOf (*rig.instrument);
}

/** Leaves a settings file that has the deck's touch and the first two players' launch mapped to notes, and returns a
    state whose first player holds a tone in gate mode and whose second holds another in loop mode. */
juce::MemoryBlock makeGateAndLoop (double gateHz, const juce::File& loopClip)
{
    InstrumentRig rig;
    auto& gate = rig.instrument->getPlayer (0);
    auto& loop = rig.instrument->getPlayer (1);
    gate.loadAudio (InstrumentRig::writeTone (gateHz));
    loop.loadAudio (loopClip);
    rig.waitUntilIdle();
    gate.setPlayMode (SamplePlayer::PlayMode::Gate);
    loop.setPlayMode (SamplePlayer::PlayMode::Loop);

    map (rig.instrument->getDeck().param (DeckParam::touch), juce::MidiMessage::noteOn (1, touchNote, 1.0f));
    map (gate.param (PlayerParam::launch), juce::MidiMessage::noteOn (1, gateNote, 1.0f));
    map (loop.param (PlayerParam::launch), juce::MidiMessage::noteOn (1, loopNote, 1.0f));
    const auto state = stateOf (*rig.instrument);
    return state;
}

/** A state of the plug-in's own, as JUCE's host wraps it: what such a host hands back. */
juce::MemoryBlock wrappedAsTheHostWrapsIt (const juce::MemoryBlock& own)
{
    juce::XmlElement wrapped ("VST3PluginState");
    wrapped.createNewChildElement ("IComponent")->addTextElement (own.toBase64Encoding());
    juce::MemoryBlock saved;
    juce::AudioProcessor::copyXmlToBinary (wrapped, saved);
    return saved;
}

/** Whether the plug-in's own part of what a host saves names a file. */
bool savedStateNames (juce::AudioProcessor& plugin, const juce::String& fileName)
{
    const auto saved = stateOf (plugin);
    const auto wrapped = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    const auto* component = wrapped != nullptr ? wrapped->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock own;

    if (component == nullptr || ! own.fromBase64Encoding (component->getAllSubText()))
        return false;

    // The state holds arrays, which a tree cannot put into XML, so its properties are looked through one by one.
    const std::function<bool (const juce::ValueTree&)> names = [&] (const juce::ValueTree& tree)
    {
        for (int i = 0; i < tree.getNumProperties(); ++i)
            if (tree[tree.getPropertyName (i)].toString().contains (fileName))
                return true;

        return std::any_of (tree.begin(), tree.end(), names);
    };

    return names (juce::ValueTree::readFromData (own.getData(), own.getSize()));
}

HostEvent note (bool on, int key, int time = 0)
{
    return { on ? HostEvent::Kind::noteOn : HostEvent::Kind::noteOff, time, 1, key, 1.0f, {} };
}

Signal lastOf (const Signal& output)
{
    return { output.end() - toSamples (0.1), output.end() };
}

/** The plug-in has threads of its own that a host cannot see, so this plays until what is expected is heard. */
bool playsUntil (TestHost& host, const Signal& input, const std::function<bool (const Signal&)>& isAsExpected)
{
    return waitUntil ([&] { return isAsExpected (lastOf (host.render (input))); });
}

bool isTone (const Signal& output, double hertz, double amplitude)
{
    return std::abs (amplitudeAt (output, hertz) - amplitude) < 0.03 * amplitude;
}

/** Presses a pad again and again, since the clip may still be on its way. */
bool padPlays (juce::AudioProcessor& plugin, TestHost& host, const juce::String& pad, double hertz, double amplitude)
{
    return waitUntil (
        [&]
        {
            parameterOf (plugin, pad).setValue (0.0f);
            host.renderSilence (0.02);
            parameterOf (plugin, pad).setValue (1.0f);
            return isTone (lastOf (host.renderSilence (0.4)), hertz, amplitude);
        });
}
} // namespace

TEST (Vst3, HasItsBusesAndPassesAudioThroughTheStripsAndTheSoftClip)
{
    const auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Quillmont Software");
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Live In");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Vinyl In");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Out");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());

    TestHost host (*plugin);
    EXPECT_LT (host.render (constant (0.5f, 0.2)).front(), 0.01f);

    for (const auto& [input, expected] : { std::pair { 0.5f, 0.5f }, { 1.25f, 1.1875f }, { -2.0f, -1.25f } })
        EXPECT_TRUE (playsUntil (host, constant (input, 0.2),
                                 [&] (const auto& out) { return std::abs (out.back() - expected) < 1.0e-5f; }));
}

TEST (Vst3, IsKnownAsThisProductAndNeverLoadsIntoOneOfItsOwnSlots)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, SPINROLL_VST3_BUNDLE);
    ASSERT_FALSE (found.isEmpty());
    EXPECT_TRUE (isThisProduct (*found[0]));

    juce::String error;
    EXPECT_EQ (QM_PluginFormatManager().createPluginInstance (*found[0], error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());
}

TEST (Vst3, AMappedPlatterScratchesTheInputButTheHostsScratchParameterDoesNot)
{
    constexpr int tickGap = 512; // JUCE's host passes on one value of a controller in each block.
    const auto samplesPerTick = mapController();
    loadBuiltPlugin(); // An instance that is destroyed at once must leave the settings alone.

    const auto plugin = loadBuiltPlugin();
    TestHost host (*plugin);
    const auto input = sine (500.0, 0.4);

    EXPECT_TRUE (waitUntil (
        [&]
        {
            host.addMidi (juce::MidiMessage::controllerEvent (1, faderController, 127));
            host.render (input);
            return parameterOf (*plugin, "Crossfade").getValue() == 1.0f;
        }));

    parameterOf (*plugin, "Scratch").setValue (0.1f);
    EXPECT_NEAR (dominantFrequency (lastOf (host.render (input))), 500.0, 1.0);

    host.render (sine (500.0, 2.0));
    host.addMidi (juce::MidiMessage::noteOn (1, touchNote, 1.0f));

    for (int time = tickGap; time < (int) input.size(); time += tickGap)
        host.addMidi (juce::MidiMessage::controllerEvent (1, jogController, 63), time);

    EXPECT_NEAR (dominantFrequency (lastOf (host.render (input))), 500.0 * samplesPerTick / tickGap, 3.0);
}

TEST (Vst3, AClipIsHeardThroughTheDecksEffectAndTheCrossfaderAndASnapshotComesBackWithTheState)
{
    constexpr double clipHz = 600.0, liveHz = 250.0;
    const auto effectGain = juce::Decibels::decibelsToGain (-12.0);
    auto saved = wrappedAsTheHostWrapsIt (makeSet (clipHz));

    {
        // No audio has run, and the save comes straight after the restore.
        const auto plugin = loadBuiltPlugin();
        restore (*plugin, saved);
        saved = stateOf (*plugin);
    }

    {
        const auto plugin = loadBuiltPlugin();
        TestHost host (*plugin);
        restore (*plugin, saved);
        ASSERT_TRUE (padPlays (*plugin, host, "Snapshot 1", clipHz, 0.707 * effectGain));

        parameterOf (*plugin, "Crossfade").setValue (1.0f);
        EXPECT_LT (peak (lastOf (host.renderSilence (0.3))), 0.001);
        parameterOf (*plugin, "Crossfade").setValue (0.25f);

        parameterOf (*plugin, "Clear 1").setValue (1.0f);
        ASSERT_TRUE (playsUntil (host, sine (liveHz, 0.4), [] (const auto& out) { return isTone (out, liveHz, 0.5); }));

        parameterOf (*plugin, "Snapshot 2").setValue (1.0f);
        ASSERT_TRUE (playsUntil (host, sine (liveHz, 0.4), [] (const auto& out) { return peak (out) < 0.3; }));
        host.render (sine (liveHz, 5.0));
        saved = stateOf (*plugin);
    }

    const auto plugin = loadBuiltPlugin();
    TestHost host (*plugin);
    restore (*plugin, saved);
    EXPECT_TRUE (padPlays (*plugin, host, "Snapshot 2", liveHz, 0.707 * effectGain));
    EXPECT_FLOAT_EQ (parameterOf (*plugin, "Crossfade").getValue(), 0.25f);
}

/** Counts what a host's parameter hears from threads other than the host's message thread. */
struct HeardFromAnotherThread : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
        {
            lastValue = value;
            ++count;
        }
    }

    void parameterGestureChanged (int, bool) override {}

    std::atomic<int> count { 0 };
    std::atomic<float> lastValue { -1.0f };
};

// Until an editor opens, the plug-in's messages run on a thread of its own, and a host takes its side down while that
// thread may be calling it: so the plug-in speaks to a host from there only while the host has it processing.
TEST (Vst3, TellsAHostOfARestoredValueOnlyOnceItProcesses)
{
    juce::MemoryBlock saved;

    {
        const auto plugin = loadBuiltPlugin();
        TestHost host (*plugin);
        parameterOf (*plugin, "Crossfade").setValue (0.25f);
        host.renderSilence (0.1);
        saved = stateOf (*plugin);
    }

    const auto plugin = loadBuiltPlugin();
    auto& crossfade = parameterOf (*plugin, "Crossfade");
    HeardFromAnotherThread heard;
    crossfade.addListener (&heard);

    restore (*plugin, saved);
    stateOf (*plugin); // waits for the load
    EXPECT_FALSE (waitUntil ([&] { return heard.count > 0; }, 0.5));

    // JUCE 7's host hears the value from the plug-in once it processes; JUCE 8's also reads it back after a restore.
    {
        TestHost host (*plugin);
        EXPECT_TRUE (waitUntil ([&] { return crossfade.getValue() == 0.25f; }));
    }

    crossfade.removeListener (&heard);
}

TEST (Vst3, AHostReadsBackAValueBeyondTheRangeAsClampedAndANumberInPlaceOfNoNumber)
{
    const auto plugin = loadBuiltPlugin();
    TestHost host (*plugin);
    const auto isInRange = [] (float value) { return value >= 0.0f && value <= 1.0f; };

    // "Bypass" is the wrapper's own, which keeps what it is given.
    for (const auto* name : { "Crossfade", "Scratch", "Clear 1", "Snapshot 2" })
    {
        SCOPED_TRACE (name);
        auto& parameter = parameterOf (*plugin, name);

        for (const auto sent :
             { -1.0f, 2.0f, 1.0e30f, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN() })
        {
            SCOPED_TRACE (sent);
            parameter.setValue (sent);
            host.renderSilence (0.02);
            EXPECT_TRUE (waitUntil ([&] { return isInRange (parameter.getValue()); })) << parameter.getValue();
        }
    }
}

TEST (Vst3, ItsEditorOpensAndClosesWhileAudioRuns)
{
    const auto plugin = loadBuiltPlugin();
    TestHost host (*plugin);
    AudioThread audio (host);

    for (int round = 0; round < 4; ++round)
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_GE (editor->getWidth(), 700);

        const WindowRig window (*editor);
        audio.waitForBlocks (15);
    }

    EXPECT_NEAR (audio.getLatestPeak(), 0.5, 0.01);
}

// Most of the wrapper's parameters stand for MIDI controllers, 128 on each channel, and a host that moves them all
// brings a controller event for each to every block. Most of what such a block costs is the framework's wrapper
// putting the events in order, before the block reaches the plug-in.
TEST (Vst3, AHostThatMovesEveryParameterAtOnceDoesNotStallTheAudio)
{
    constexpr int blockSize = 512;
    const auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    TestHost host (*plugin, defaultRate, blockSize);
    host.renderSilence (0.5);

    // Bypass would spare the plug-in the blocks that are timed.
    std::vector<juce::AudioProcessorParameter*> moved;
    std::ranges::copy_if (plugin->getParameters(), std::back_inserter (moved),
                          [] (auto* parameter) { return parameter->getName (100) != "Bypass"; });
    EXPECT_GT (moved.size(), 16u * 128u);

    std::atomic<bool> stop { false };
    std::atomic<int> sweeps { 0 };
    std::thread mover (
        [&]
        {
            for (int sweep = 0; ! stop.load(); sweeps = ++sweep)
                for (size_t index = 0; index < moved.size(); ++index)
                    moved[index]->setValue ((sweep + index) % 2 == 0 ? 0.3f : 0.7f);
        });

    std::vector<double> milliseconds;
    const auto blockMilliseconds = 1000.0 * blockSize / defaultRate;

    for (auto left = toSamples (2.0); left > 0; left -= blockSize)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        host.renderSilence (blockSize / defaultRate);
        milliseconds.push_back (juce::Time::getMillisecondCounterHiRes() - start);
    }

    stop = true;
    mover.join();
    EXPECT_GT (sweeps.load(), 1);

    std::ranges::sort (milliseconds);
    const auto total = std::accumulate (milliseconds.begin(), milliseconds.end(), 0.0);
    std::cout << "2 s of audio in " << total << " ms beside " << sweeps.load() << " sweeps of " << moved.size()
              << " parameters; blocks of " << blockMilliseconds << " ms took " << milliseconds.front() << " to "
              << milliseconds.back() << " ms, the median " << milliseconds[milliseconds.size() / 2] << " ms\n";

    // The suite runs beside other tests, so only a stall is held against it: every insert searching the whole block
    // once made these 2 s of audio take a minute, and a block three quarters of a second.
#if ! (defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__))
    EXPECT_LT (milliseconds[milliseconds.size() / 2], 4.0 * blockMilliseconds);
    EXPECT_LT (total, 10000.0);
#endif
}

// A host other than JUCE's hands over every event of a block in one list, however many: a controller with per-note
// pressure on all sixteen channels at a large block size, or a long dump, brings thousands, with releases at the end.
TEST (Vst3, AReleaseBehindAFloodOfEventsLetsTheDeckGoStopsAGateAndKeepsALoopsClip)
{
    constexpr double liveHz = 250.0, gateHz = 600.0;
    const auto loopClip = InstrumentRig::writeTone (700.0);
    const auto set = makeGateAndLoop (gateHz, loopClip);

    const auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);
    TestHost host (*plugin);
    restore (*plugin, wrappedAsTheHostWrapsIt (set));
    RawVst3Processor raw (*plugin);
    ASSERT_TRUE (raw.isReady());

    const auto live = sine (liveHz, 0.4);
    const auto hears = [&] (double hertz, const std::vector<HostEvent>& events = {})
    {
        raw.render (live, events);
        const auto heard = lastOf (raw.render (live));
        return rms (heard) > 0.3 && std::abs (dominantFrequency (heard) - hertz) < 1.0;
    };

    ASSERT_TRUE (waitUntil ([&] { return hears (liveHz); }));
    // The players' clips load on a thread of their own.
    ASSERT_TRUE (waitUntil (
        [&]
        {
            const auto plays = hears (gateHz, { note (true, gateNote) });
            raw.render (live, { note (false, gateNote) });
            return plays;
        }));
    ASSERT_TRUE (savedStateNames (*plugin, loopClip.getFileName()));

    const auto pressures = [] (int count)
    {
        std::vector<HostEvent> events;

        for (int i = 0; i < count; ++i)
            events.push_back ({ HostEvent::Kind::keyPressure, i * 510 / count, 1 + i % 16, i / 16 % 128, 0.5f, {} });

        return events;
    };

    const struct
    {
        const char* kind;
        std::vector<HostEvent> events;
    } floods[] {
        { "4,096 key pressures", pressures (4096) },
        { "16,384 key pressures", pressures (16384) },
        { "a 30 KB dump", { { HostEvent::Kind::sysEx, 0, 1, 0, 0.0f, std::vector<juce::uint8> (30000, 0x11) } } },
    };

    const auto releasedBehind = [] (const std::vector<HostEvent>& events, int key)
    {
        auto released = events;
        released.push_back (note (false, key, 510));
        return released;
    };

    for (const auto& [kind, events] : floods)
    {
        SCOPED_TRACE (kind);
        EXPECT_LT (rms (lastOf (raw.render (live, { note (true, touchNote) }))), 0.01) << "a still hand holds the deck";
        EXPECT_TRUE (hears (liveHz, releasedBehind (events, touchNote)));

        EXPECT_TRUE (hears (gateHz, { note (true, gateNote) }));
        EXPECT_TRUE (hears (liveHz, releasedBehind (events, gateNote)));
    }

    // A loop's launch that is held for two seconds while the transport plays clears the loop. A press starts the loop
    // at the next measure and the next press ends it.
    raw.playTransport (true);

    for (const auto& [kind, events] : floods)
    {
        SCOPED_TRACE (kind);
        raw.render (live, { note (true, loopNote) });
        raw.render (live, releasedBehind (events, loopNote));

        for (const auto released = juce::Time::getMillisecondCounterHiRes();
             juce::Time::getMillisecondCounterHiRes() - released < 2600.0;)
            raw.render (live);

        EXPECT_TRUE (savedStateNames (*plugin, loopClip.getFileName()));
        raw.render (live, { note (true, loopNote) });
        raw.render (live, releasedBehind (events, loopNote));
    }
}

} // namespace spinroll::test
