// What hosts, validators and damaged disks do to a plug-in. The sanitisers are the judges of most of it.

#include "effects_host/EffectsHost.h"
#include "online/LibraryManager.h"
#include "plugin/EffectFactory.h"
#include "plugin/InstrumentRig.h"
#include "support/Folders.h"
#include "support/Mutation.h"
#include "support/SafeFiles.h"
#include "turntable/VinylAdaptor.h"

#include <future>

namespace spinroll::test
{
namespace
{
using Instrument = SpinrollProcessor;

// Returns a copy, so choices may be a temporary array. It must not be empty, as nextInt() needs a
// limit above 0.
template <typename Range>
auto pick (juce::Random& random, const Range& choices)
{
    return *(std::begin (choices) + random.nextInt ((int) std::size (choices)));
}

/** The ends of a range are where switches switch and formulas break. */
float randomPosition (juce::Random& random)
{
    // Half of the draws are spread from 0 to just below 1, and the other half are exactly 0 or 1,
    // so each end turns up about once in four draws.
    return random.nextBool() ? random.nextFloat() : (float) random.nextInt (2);
}

// Gathers the parameters of the instrument, the deck, the first effect slot and the players. The
// pointers are collected once and used for the whole test, so their owners must outlive it; what
// is listed for the slot belongs to the slot and not to the effect inside it.
std::vector<MidiParam*> allParametersOf (Instrument& instrument)
{
    std::vector<MidiParam*> all;
    const auto add = [&] (const ObjectWithParamArray& owner)
    { std::ranges::copy (owner.getParams(), std::back_inserter (all)); };

    add (instrument);
    add (instrument.getDeck());
    add (*instrument.getDeck().getEffectsHost()->getPluginRef (0));

    for (int index = 0; index < Instrument::numPlayers; ++index)
        add (instrument.getPlayer (index));

    return all;
}

// Status bytes run from 0x80 to 0xE0 in steps of 0x10, all on the first channel. Note and
// controller numbers stay between 0 and 7, so random messages often hit the few that
// mapEverythingToMidi() has assigned.
juce::MidiMessage randomMidi (juce::Random& random)
{
    const juce::uint8 bytes[] { (juce::uint8) (0x80 + 0x10 * random.nextInt (7)), (juce::uint8) random.nextInt (8),
                                (juce::uint8) pick (random, std::array { 0, 1, 63, 65, 127, random.nextInt (128) }) };

    // About one message in twenty is a SysEx with two data bytes. For the rest the status decides
    // the length: a program change (0xC0) takes two bytes, a note three.
    return random.nextInt (20) == 0
               ? juce::MidiMessage::createSysExMessage (bytes + 1, 2)
               : juce::MidiMessage (bytes, juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]));
}

/** An audio thread of the worst kind, which also prepares again and changes the buses between its blocks. */
class RecklessHost
{
public:
    // The thread starts in the initialiser list. Its member is declared last, so all that run()
    // touches is constructed before it.
    RecklessHost (Instrument& processor, const std::vector<MidiParam*>& automated, int seed)
        : instrument (processor), parameters (automated), random (seed), thread ([this] { run(); })
    {
    }

    ~RecklessHost()
    {
        // The order counts: the thread must have ended before the play head is taken away, and the
        // instrument must let go of the play head before that member is destroyed.
        shouldStop = true;
        thread.join();
        instrument.setPlayHead (nullptr);
    }

    // Read by the test's thread to see that audio still moves on.
    std::atomic<int> numBlocks { 0 };

private:
    void run()
    {
        while (! shouldStop)
        {
            // The count starts at 0, so the first pass prepares the instrument before any block is
            // played. After that it happens again at blocks 150, 300 and so on.
            if (numBlocks % 150 == 0)
                reconfigure();

            processBlock();
            ++numBlocks;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    }

    void reconfigure()
    {
        auto layout = instrument.getBusesLayout();
        // The main input and the output get 2 to 4 channels and the second input 0 to 2, where 0
        // switches the bus off. The checks in processBlock() rely on there being at least two
        // channels.
        layout.inputBuses.set (0, juce::AudioChannelSet::discreteChannels (2 + random.nextInt (3)));
        layout.inputBuses.set (1, juce::AudioChannelSet::discreteChannels (random.nextInt (3)));
        layout.outputBuses.set (0, juce::AudioChannelSet::discreteChannels (2 + random.nextInt (3)));

        // Buses may change only while the instrument is released, so releasing comes first and
        // preparing with the new rate and block size last.
        instrument.releaseResources();
        EXPECT_TRUE (instrument.setBusesLayout (layout));

        playHead.sampleRate = pick (random, std::array { 22050.0, 44100.0, 48000.0, 96000.0 });
        blockSize = pick (random, std::array { 1, 64, 441, 1024 });
        instrument.prepareToPlay (playHead.sampleRate, blockSize);
    }

    void processBlock()
    {
        // Input and output share one buffer, so it needs the larger channel count. Half of the
        // blocks have the announced length, a quarter any length from 0 up to it, and a quarter
        // five times as much: 441 may become 2205.
        juce::AudioBuffer<float> block (
            std::max (instrument.getTotalNumInputChannels(), instrument.getTotalNumOutputChannels()),
            pick (random, std::array { blockSize, blockSize, random.nextInt (blockSize + 1), 5 * blockSize }));
        juce::MidiBuffer midi;

        // Roughly one sample in 20000 is NaN. The others lie between -0.5 and 0.5.
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, random.nextInt (20000) == 0 ? NAN : random.nextFloat() - 0.5f);

        // Up to three events a block. The position may equal the block's length, which is one past
        // its last sample.
        for (auto count = random.nextInt (4); count > 0; --count)
            midi.addEvent (randomMidi (random), random.nextInt (block.getNumSamples() + 1));

        // The position runs from -4 to just under 96 quarter notes, so it can lie before the start
        // of the song. A tempo of 0 and a numerator of 0 are among the values, as both invite a
        // division by zero.
        if (random.nextInt (40) == 0)
        {
            playHead.bpm = pick (random, std::array { 0.0, 60.0, 128.0, 999.0 });
            playHead.timeSignature.numerator = random.nextInt (8);
            playHead.isPlaying = random.nextInt (4) != 0;
            playHead.ppq = 100.0 * random.nextDouble() - 4.0;
        }

        pick (random, parameters)->setValue (randomPosition (random));
        // Now and then the instrument has no play head at all and must manage without one.
        instrument.setPlayHead (random.nextInt (30) == 0 ? nullptr : &playHead);

        // Held until the end of this function, so the speed is also read before another thread can
        // take the lock.
        const juce::ScopedLock asWrappersDo (instrument.getCallbackLock());
        instrument.processBlock (block, midi);
        playHead.advance (block.getNumSamples());

        // The input may hold NaN, but the output must not: one bad sample kept in a filter or
        // delay would spoil all that follows.
        EXPECT_TRUE (allFinite (channel (block, 0)) && allFinite (channel (block, 1)));
        EXPECT_TRUE (std::isfinite (instrument.getDeck().getLastSpeed()));
    }

    Instrument& instrument;
    const std::vector<MidiParam*>& parameters;
    juce::Random random;
    TestPlayHead playHead;
    int blockSize = 0;
    std::atomic<bool> shouldStop { false };
    std::thread thread;
};

// Two of the seven kinds of message qualify, and a note-on with velocity 0 counts as a note-off,
// so about a quarter of the parameters get a command. Several may share the same one.
void mapEverythingToMidi (const std::vector<MidiParam*>& parameters, juce::Random& random)
{
    for (auto* parameter : parameters)
        if (const auto message = randomMidi (random); message.isNoteOn() || message.isController())
            parameter->mapMidiCommand ({ message, juce::String() });
}

/** An instrument with a clip, a snapshot, a modulator and an effect, so that its files have something in them. */
void furnish (InstrumentRig& rig, INTERNAL_PLUGIN_TYPE effect = INTERNAL_PLUGIN_TYPE::gain)
{
    rig.loadTone (440.0, 0.5);
    rig.pressPad (1);
    rig.instrument->getOrCreateModForBase (ModType::sequencer, &rig.instrument->param (Instrument::crossfade));
    // release() gives up ownership, so from here on the effect belongs to the effects host.
    rig.instrument->getDeck().getEffectsHost()->loadEffect (InternalPlugin::CreatePluginInstance (effect).release());
    rig.host.renderSilence (0.05);
}

// Loading goes on in the background, so the instrument must be idle before a clip is played. The
// check asks for finite output and not for sound, since a damaged clip may rightly be missing.
void expectItPlays (InstrumentRig& rig)
{
    rig.waitUntilIdle();
    rig.instrument->getPlayer (0).play (0, 1.0f, false);
    EXPECT_TRUE (allFinite (rig.host.render (noise (0.03))));
}

// A file that cannot be read gives an empty block. Two missing files therefore compare as equal,
// so callers must know that the first one had content.
juce::MemoryBlock contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data;
}

void damage (const juce::File& file, const juce::MemoryBlock& original, juce::Random& random)
{
    const auto damaged = mutateBytes (original, random);
    // An output stream on an existing file starts at its end, so without the deletion the damaged
    // bytes would be added after the old ones.
    file.deleteFile();
    // Mutation can leave nothing at all. An empty block has a null begin, so an empty string is
    // passed instead, with a size of 0.
    file.createOutputStream()->write (damaged.begin() != nullptr ? damaged.begin() : "", damaged.getSize());
}
} // namespace

class Abuse : public testing::TestWithParam<int>
{
};

TEST_P (Abuse, EverythingAtOnce)
{
#if defined(__SANITIZE_THREAD__)
    // The thread sanitiser slows the instrument down some twentyfold: fewer deeds keep the run within its time-out.
    constexpr int numSteps = 60;
#else
    constexpr int numSteps = 240;
#endif
    // The seed also goes to the host, which has a generator of its own because the two run on
    // different threads. A seed repeats the choices made here, but not the way the threads
    // interleave.
    juce::Random random (GetParam());
    const auto clip = InstrumentRig::writeTone (330.0, 0.5);
    const auto instrument = Instrument::create();
    ASSERT_TRUE (waitUntil ([&] { return ! instrument->isBusy(); }));

    const auto parameters = allParametersOf (*instrument);
    mapEverythingToMidi (parameters, random);

    // Destruction runs backwards from here: the future first, which waits for its job, then the
    // other instrument, the window, its editor and the audio thread. The instrument they use goes
    // after them all.
    RecklessHost host (*instrument, parameters, GetParam());
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::optional<WindowRig> window;
    std::unique_ptr<Instrument> other;
    std::future<void> backgroundJob;

    const std::function<void()> deeds[] {
        // Changes a parameter from the message thread while the host's thread sets values of the
        // same parameters.
        [&] { pick (random, parameters)->updateValue (randomPosition (random), true); },
        [&] { instrument->getPlayer (random.nextInt (Instrument::numPlayers)).loadAudio (clip); },
        [&] {
            instrument->param (Instrument::firstSnapshot + random.nextInt (Instrument::numPlayers))
                .setParamValue (1.0f);
        },
        [&] { instrument->getDeck().setMouseScratch (400.0f * random.nextFloat() - 200.0f); },
        [&] { instrument->getDeck().setMouseScratching (random.nextBool()); },
        [&] { instrument->getDeck().getVinylAdaptor().setChannel (2 * random.nextInt (3)); },
        [&] { instrument->setVinylControl (0, (TimecodeReader::VinylType) random.nextInt (8)); },
        [&] {
            instrument->getOrCreateModForBase ((ModType) random.nextInt (8),
                                               &instrument->param (Instrument::crossfade));
        },
        [&] { instrument->removeMod (random.nextInt (3)); },
        [&] { other = other == nullptr ? Instrument::create() : nullptr; },
        [&]
        {
            // The effect is made first and then handed over whole, while blocks keep running
            // through the slot.
            auto effect = InternalPlugin::CreatePluginInstance (pick (random, getEffectTypes()));
            instrument->getDeck().getEffectsHost()->getPluginRef (0)->adoptPlugin (std::move (effect));
        },
        [&]
        {
            // The window refers to the editor, so it must go before the editor is deleted or
            // replaced.
            window.reset();
            editor.reset (editor == nullptr ? instrument->createEditor() : nullptr);

            if (editor != nullptr)
                window.emplace (*editor);
        },
        [&]
        {
            // Assigning to a future from std::async waits for the old job, which would hold up
            // this thread. A new job is therefore started only if there is none or the last one
            // has finished.
            if (! backgroundJob.valid()
                || backgroundJob.wait_for (std::chrono::seconds (0)) == std::future_status::ready)
                backgroundJob = std::async (std::launch::async, [&] { restore (*instrument, stateOf (*instrument)); });
        },
    };

    for (int step = 0; step < numSteps; ++step)
    {
        pick (random, deeds)();
        // One block may already be under way when the deed ends, but the second one begins after
        // it. Waiting for two thus makes sure that the deed has met the audio thread.
        ASSERT_TRUE (waitUntil ([&, target = host.numBlocks + 2] { return host.numBlocks >= target; }, 60.0));
    }

    // A restore begun in one of the last steps may still be running.
    EXPECT_TRUE (waitUntil (
        [&] {
            return ! backgroundJob.valid()
                   || backgroundJob.wait_for (std::chrono::seconds (0)) == std::future_status::ready;
        }));
}

// The end of the range is not included: the seeds are 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P (Seeds, Abuse, testing::Range (1, 4));

TEST (BadInput, AMutatedStateLoadsOrIsRefusedAndHarmsNoClip)
{
    const ScopedAllowAssertions corruptData;
    InstrumentRig rig;
    furnish (rig);

    const auto state = stateOf (*rig.instrument);
    // The same state as a tree, so that values can be changed while the structure stays readable.
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
    const auto clip = rig.instrument->getPlayer (0).getLoadedFilePath();
    const auto clipContent = contentOf (clip);
    juce::Random random (1);

    for (int round = 0; round < 40; ++round)
    {
        // Ten of the 40 rounds damage the raw bytes, which may already fail at reading. The other
        // 30 change values in a readable tree and so get further into loading. Each round starts
        // from the undamaged state, but the instrument keeps what earlier rounds did to it.
        if (round % 4 == 0)
            restore (*rig.instrument, mutateBytes (state, random));
        else
            rig.instrument->LoadVar (mutateValues (tree, random));

        expectItPlays (rig);
    }

    // However the states were damaged, the clip they point to must be unchanged, byte for byte.
    EXPECT_EQ (contentOf (clip), clipContent);
}

TEST (BadInput, EveryHostParameterHoldsAValueFromOutsideToItsRangeAndIgnoresOneThatIsNoNumber)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    InstrumentRig rig;

    for (auto* parameter : rig.instrument->getParameters())
    {
        SCOPED_TRACE (parameter->getName (100));

        // The last value is a negative number so small that adding it to an ordinary float changes
        // nothing; it must still not be kept as a value below 0.
        for (const auto sent : { -1.0f, 2.0f, 1.0e30f, -infinity, infinity, -1.0e-30f })
        {
            parameter->setValue (sent);
            const auto kept = parameter->getValue();
            EXPECT_TRUE (kept >= 0.0f && kept <= 1.0f) << sent << " kept as " << kept;

            // NaN fails every comparison, so limiting by comparison alone could let it through.
            // The value kept from the line above must stay.
            parameter->setValue (std::numeric_limits<float>::quiet_NaN());
            EXPECT_EQ (parameter->getValue(), kept);
        }
    }

    const auto state = stateOf (*rig.instrument);
    EXPECT_FALSE (state.toString().containsIgnoreCase ("nan") || state.toString().containsIgnoreCase ("inf"));
}

TEST (BadInput, EveryEffectSurvivesAbsurdValuesInItsState)
{
    const ScopedAllowAssertions corruptData;
    juce::Random random (2);

    for (const auto type : getEffectTypes())
    {
        const auto effect = InternalPlugin::CreatePluginInstance (type);
        SCOPED_TRACE (effect->getName());
        effect->processesMods = true;
        const auto tree = effect->SaveVar (true);
        TestHost host (*effect);

        for (int round = 0; round < 4; ++round)
        {
            // Each round mutates the tree saved at the start, so damage does not pile up in the
            // input, while the effect still carries what the previous round left in it.
            effect->LoadVar (mutateValues (tree, random));
            // Waits by rendering, so audio also runs while the effect is taking in the damaged
            // state.
            ASSERT_TRUE (host.renderUntil ([&] { return ! effect->isBusy(); }));
            EXPECT_TRUE (allFinite (host.render (noise (0.1))));
        }
    }
}

TEST (BadInput, DamagedSettingsLibraryAndPresetFilesLetTheInstrumentStartAndPlay)
{
    const ScopedAllowAssertions corruptData;
    const auto clip = InstrumentRig::writeTone (440.0, 0.5);
    const auto clipContent = contentOf (clip);

    {
        // This rig ends with its scope, so that what it writes on closing is on disk before the
        // originals are collected.
        InstrumentRig rig;
        furnish (rig);
        ASSERT_TRUE (rig.instrument->savePresetAs ("Default"));

        auto& library = rig.instrument->shared->getLibrary();
        library.scanDirectory (homeFolder());
        ASSERT_TRUE (waitUntil ([&] { return ! library.isScanning(); }));
    }

    std::map<juce::File, juce::MemoryBlock> originals;

    for (const auto& file : folders::perUser().findChildFiles (juce::File::findFiles, true))
        originals[file] = contentOf (file);

    // Guards against a test that passes because there were hardly any files to damage.
    ASSERT_GE (originals.size(), 6u);
    juce::Random random (3);

    for (int round = 0; round < 12; ++round)
    {
        for (const auto& [file, content] : originals)
        {
            // In the six even rounds, files that hold a tree get changed values but stay readable.
            // Files of other kinds, and all files in odd rounds, have their bytes damaged. Both
            // start from the original content, not from the last round's result.
            if (const auto tree = readTreeFromData (content.getData(), content.getSize());
                tree.isValid() && round % 2 == 0)
                writeTreeToFile (mutateValues (tree, random), file);
            else
                damage (file, content, random);
        }

        // A new instrument is needed in each round, as the damaged files are read while it starts
        // up.
        InstrumentRig rig;
        deliverMessages();
        rig.instrument->getPlayer (0).getLoadMenu();
        expectItPlays (rig);
    }

    EXPECT_EQ (contentOf (clip), clipContent);
}

TEST (BadInput, ADamagedAudioFileLoadsOrIsRefusedAndStaysAsItIs)
{
    const ScopedAllowAssertions corruptData;
    const auto fixtures =
        juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile ("fixtures");
    InstrumentRig rig;
    juce::Random random (4);

    for (const auto* name : { "tones.wav", "tones.aiff", "tones.flac", "tones.mp3" })
    {
        const auto original = contentOf (fixtures.getChildFile (name));
        // Without this, a missing fixture would give an empty original, and the rounds below would
        // test nothing.
        ASSERT_FALSE (original.isEmpty());

        for (int round = 0; round < 15; ++round)
        {
            // The round goes in front, as in 3tones.wav, so each load meets a new path and the
            // extension stays as it was.
            const auto file = homeFolder().getChildFile (juce::String (round) + name);
            damage (file, original, random);
            // Read after the damage and before loading, so the comparison below reveals a write
            // made by the loader.
            const auto content = contentOf (file);

            rig.instrument->getPlayer (0).loadAudio (file);
            expectItPlays (rig);
            EXPECT_EQ (contentOf (file), content);
        }
    }
}

} // namespace spinroll::test
