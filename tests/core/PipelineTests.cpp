/*
 * Plays signals and MIDI through processors and strips and checks the sound, meters, keyboard,
 * transport, modulation and gestures that result. Most tests make a ProbeProcessor, attach a
 * TestHost, set parameters and render, then look at the end of the output, where the gain ramps
 * are over. A probe made with true plays the master, which drives the shared transport. Tests that
 * work on a bare AudioNode have no host, so they set the rate and block size on the shared data
 * themselves before they create a strip.
 */
#include "core/ProbeProcessor.h"
#include "effects/tone/GainProcessor.h"
#include "modulation/MetaMod.h"
#include "modulation/SeqMod.h"
#include "turntable/MeterPhase.h"

namespace spinroll::test
{
namespace
{
// A quarter of a second outlasts the strips' ramps of a tenth, so the last sample shows the gain
// at which they have settled.
float settledOutput (TestHost& host, float input)
{
    return host.render (constant (input, 0.25, host.getSampleRate())).back();
}

/** The meta modulator puts out the value that it is set to. */
void addSteadyModulator (InternalPlugin& processor, MidiParam& target, float value, float depth)
{
    // The depth is kept by the target under the number of the modulator's slot, so the modulator
    // has to be in its slot before the depth can be set.
    const auto modulator = processor.getOrCreateModForBase (ModType::meta, &target);
    dynamic_cast<MetaMod&> (*modulator).getMetaParam().updateValue (value, false);
    target.getParam()->setModScalar (processor.indexOfMod (modulator.get()), depth);
}

/** Keeps the notes that reach its blocks, as note numbers, negative for a release. */
class NoteProbe : public ProbeProcessor
{
public:
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // The notes are taken before the base class handles the buffer. A note-on with velocity 0
        // is not a note-on to JUCE and is kept as a release, so note 60 then gives -60.
        for (const auto event : midi)
            if (const auto message = event.getMessage(); message.isNoteOnOrOff())
                notes.push_back (message.isNoteOn() ? message.getNoteNumber() : -message.getNoteNumber());

        ProbeProcessor::processBlock_internal (buffer, midi);
    }

    std::vector<int> takeNotes() { return std::exchange (notes, {}); }

private:
    std::vector<int> notes;
};
} // namespace

TEST (RunningRMS, AgreesWithAPlainSlidingWindowHoweverTheSignalIsCut)
{
    constexpr int window = 700;
    // The run of 1000 zeros is longer than the window of 700, so the window falls wholly silent
    // for a while. Whatever a running sum failed to take out again would show there. The low sine
    // then brings the level back.
    auto signal = noise (0.1);
    std::fill_n (signal.begin() + 1500, 1000, 0.0f);
    std::ranges::copy (sine (30.0, 0.03), signal.begin() + 3000);

    RunningRMS meter (window);
    juce::Random random (3);

    for (int done = 0; done < (int) signal.size();)
    {
        // Half of the pieces are single samples, and the others hold 0 to 899. Empty pieces and
        // pieces longer than the whole window are thus tried too, and the last is cut to what is
        // left.
        const auto length = std::min (random.nextBool() ? 1 : random.nextInt (900), (int) signal.size() - done);
        length == 1 ? meter.addSample (signal[(size_t) done]) : meter.addSamples (signal.data() + done, length);
        done += length;

        // Until 700 samples have come in, the rest of the window counts as silence: after 100
        // samples the reference holds those and 600 zeros, and its mean is still taken over 700.
        Signal last (signal.begin() + std::max (0, done - window), signal.begin() + done);
        last.resize (window);
        ASSERT_NEAR (meter.getCurrentRMS(), rms (last), 1.0e-6) << done;
        ASSERT_NEAR (meter.getCurrentAverage(), mean (last), 1.0e-6) << done;
        ASSERT_EQ (meter.getCurrentPeak(), (float) peak (last)) << done;
    }
}

TEST (RunningRMS, CountsWhatIsNotFiniteAsSilence)
{
    RunningRMS meter (4);
    const float block[] { 1.0f, NAN, INFINITY, -1.0f };
    meter.addSamples (block, 4);
    // The block counts as 1, 0, 0, -1. The squares add up to 2, which over four samples gives a
    // mean of 0.5.
    EXPECT_NEAR (meter.getCurrentRMS(), std::sqrt (0.5), 1.0e-9);
}

TEST (MidiActivity, JumpsWithTrafficDiesAwayWithoutAndJumpsAgainAfterAnyRest)
{
    MidiActivity activity;
    juce::MidiBuffer none, controller;
    controller.addEvent (juce::MidiMessage::controllerEvent (1, 7, 127), 0);

    for (const int restingBlocks : { 0, 1, 100 })
    {
        SCOPED_TRACE (restingBlocks);

        for (int block = 0; block < restingBlocks; ++block)
            activity.update (none);

        activity.update (controller);
        EXPECT_EQ (activity.getLevel(), 1.0f);

        // It falls by a tenth a block, and drops to 0 once below its floor.
        auto expected = 1.0f;
        int blocksToSilence = 0;

        for (; activity.getLevel() > 0.0f; ++blocksToSilence)
        {
            EXPECT_NEAR (activity.getLevel(), expected, 1.0e-6f);
            activity.update (none);
            expected *= 0.9f;
        }

        // After 21 quiet blocks the level is 0.9 to the 21st power, about 0.109, and still shows.
        // The 22nd would bring it to about 0.098, below the floor, so it reads 0.
        EXPECT_EQ (blocksToSilence, 22);
    }
}

TEST (Pipeline, MetersThatNobodyReadsStopAndReadAsBeforeOnceTheirWindowHasFilledAgain)
{
    constexpr int blockSize = 512;
    const juce::SharedResourcePointer<MySharedData> shared;
    shared->setRateAndBlockSize (defaultRate, blockSize);

    // Two strips hear the same; a view reads one of them all along, and the other only from the fourth second on.
    AudioNode watched, unwatched;
    const auto signal = toBuffer ({ noise (6.0), sine (440.0, 6.0) });
    const auto window = (int) defaultRate / 10;
    const auto levelsOf = [] (const AudioNode& node)
    {
        return std::array { node.getOutputLevel (0), node.getOutputLevel (1), node.getPeakLevel (0),
                            node.getPeakLevel (1) };
    };

    for (int start = 0; start + blockSize <= signal.getNumSamples(); start += blockSize)
    {
        SCOPED_TRACE (start);
        juce::AudioBuffer<float> block (2, blockSize);

        for (auto* node : { &watched, &unwatched })
        {
            // The block is filled again for each strip, since processAudio() works on it in place
            // and the second strip would otherwise hear the first one's output.
            for (int channel = 0; channel < 2; ++channel)
                block.copyFrom (channel, 0, signal, channel, start, blockSize);

            node->processAudio (block);
        }

        // This read comes before the early exit below on purpose: it is what keeps the watched
        // strip's meters running during the first three seconds.
        const auto expected = levelsOf (watched);
        const auto seconds = (double) start / defaultRate;

        if (seconds < 3.0)
            continue;

        const auto levels = levelsOf (unwatched);

        // Exactly one block starts in this range. Its read still finds the stopped meters at 0,
        // and is also the one that sets them going again.
        if (start < toSamples (3.0) + blockSize)
        {
            EXPECT_EQ (levels, (std::array { 0.0f, 0.0f, 0.0f, 0.0f })) << "a meter that nobody reads stops";
        }
        else if (start > toSamples (3.0) + window + blockSize)
        {
            for (size_t i = 0; i < levels.size(); ++i)
                ASSERT_NEAR (levels[i], expected[i], 1.0e-6f) << i;
        }
    }
}

TEST (Pipeline, AStripAtRestComesBackOnceATapIsReadAndTheTapTakesTheNextBlock)
{
    constexpr int blockSize = 512;
    const juce::SharedResourcePointer<MySharedData> shared;
    shared->setRateAndBlockSize (defaultRate, blockSize);

    AudioNode strip;
    const auto signal = toBuffer ({ noise (3.0), noise (3.0, defaultRate, 0.5f, 2) });

    for (int start = 0; start + blockSize <= signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (2, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, signal, channel, start, blockSize);

        strip.processAudio (block);
    }

    // Three seconds in which nobody reads a meter or a tap bring the strip to rest, the state from
    // which both cases start.
    ASSERT_TRUE (strip.isAtRest());

    struct Case
    {
        const char* what;
        int channel, numTaken;
        std::function<void()> read;
    };

    // Each case takes a known number of values from one channel's tap, sixteen or one, and so
    // makes room for just as many new ones.
    const std::vector<Case> reads {
        { "a read of the left", 0, 16,
          [&]
          {
              std::array<float, 16> values;
              strip.getLevelQueue (0)->readFrom (values.data(), 16);
          } },
        { "a discard of the right", 1, 1, [&] { strip.getLevelQueue (1)->discard (1); } },
    };

    for (const auto& [what, channel, numTaken, read] : reads)
    {
        SCOPED_TRACE (what);
        read();
        EXPECT_FALSE (strip.isAtRest());

        // The room is filled with the start of the next block, which a reader then finds newest.
        juce::AudioBuffer<float> block (2, blockSize);

        // The samples rise from 1/512 to 1, so each value tells its place in the block. The other
        // channel is cleared, which would expose a tap that takes the wrong one.
        for (int index = 0; index < blockSize; ++index)
            block.setSample (channel, index, (float) (index + 1) / blockSize);

        block.clear (1 - channel, 0, blockSize);
        strip.processAudio (block);
        EXPECT_TRUE (strip.isAtRest()) << "the block fills the tap again";

        auto& tap = *strip.getLevelQueue (channel);
        std::vector<float> held ((size_t) tap.getNumReady());
        tap.readFrom (held.data(), (int) held.size());

        // With sixteen taken, the sixteenth value from the end must be sample 0 of the block and
        // the last one sample 15.
        for (int index = 0; index < numTaken; ++index)
            EXPECT_EQ (held[held.size() - (size_t) (numTaken - index)], block.getSample (channel, index)) << index;

        // The check above emptied the tap, so it is filled again for the next case. The limit of
        // 100 blocks ends the test if the strip never comes to rest.
        for (int refill = 0; refill < 100 && ! strip.isAtRest(); ++refill)
            strip.processAudio (block);

        ASSERT_TRUE (strip.isAtRest());
    }
}

TEST (Pipeline, StripsFadeInAndFollowVolumePanAndMute)
{
    ProbeProcessor processor;
    TestHost host (processor, 44100.0);

    // Two strips in series, each halfway up its ramp of a tenth of a second.
    EXPECT_NEAR (host.render (constant (1.0f, 0.2, 44100.0))[2205], 0.25f, 0.002f);

    processor.outNode.volume.setParamValue (-6.0f);
    processor.outNode.pan.setParamValue (-100.0f);
    const auto panned = host.render (stereo (constant (0.5f, 0.3, 44100.0)));
    // The first two terms cancel and leave about -3.03 dB, a factor of 0.705, so an input of 0.5
    // comes out at about 0.353.
    const auto expected = 0.5 * std::pow (10.0, (-6.0 + 6.0 - 3.0 / 0.99) / 20.0);
    EXPECT_NEAR (channel (panned, 0).back(), expected, 1.0e-4);
    EXPECT_EQ (channel (panned, 1).back(), 0.0f);
    // Channel -1 asks for the mean of both sides. The right one is silent, which leaves half of
    // the left level, about 0.176.
    EXPECT_NEAR (processor.outNode.getOutputLevel (-1), expected / 2.0, 1.0e-4);

    processor.outNode.mute.setParamValue (1.0f);
    const auto muted = host.render (constant (0.5f, 0.2, 44100.0));
    // The mute has to fade: a sudden cut would appear as one large step between neighbouring
    // samples.
    EXPECT_LT (largestStep (muted), 1.0e-3);
    EXPECT_EQ (muted.back(), 0.0f);

    processor.inNode.solo.setParamValue (1.0f);
    EXPECT_TRUE (processor.shared->isSoloActive());
}

TEST (Pipeline, StripsFollowAChangeOfTheirValuesWhicheverWayItComes)
{
    struct Case
    {
        const char* way;
        std::function<void (AudioNode&)> change;
        float gain;
    };

    // The gains are the factors of the decibels set: -6 dB gives 0.5012 and -12 dB gives 0.2512,
    // so an input of 0.5 comes out at 0.2506 and 0.1256.
    const std::vector<Case> cases {
        { "through the control", [] (AudioNode& strip) { strip.volume.setParamValue (-6.0f); }, 0.5012f },
        { "to the value, as a linked control or the host sets it",
          [] (AudioNode& strip) { strip.volume.getParam()->setValue (-12.0f, false); }, 0.2512f },
        { "by binding another value",
          [] (AudioNode& strip)
          {
              auto* muted = new ParameterValueObject();
              muted->setValue (1.0f, false);
              strip.mute.setParam (muted);
          },
          0.0f },
        { "to the scale on the volume", [] (AudioNode& strip) { strip.scaleVolumeTarget (0.25f); }, 0.25f },
        { "through another processor's control that shares the value",
          [] (AudioNode& strip)
          {
              // The second array is gone before the host renders again, so the change can reach
              // the strip only through the value that they shared.
              ObjectWithParamArray other;
              other.addAlias ("Volume", strip.volume).setParamValue (-6.0f);
          },
          0.5012f },
    };

    for (const auto& [way, change, gain] : cases)
    {
        SCOPED_TRACE (way);
        ProbeProcessor processor;
        TestHost host (processor, 44100.0);
        ASSERT_NEAR (settledOutput (host, 0.5f), 0.5f, 1.0e-5f);

        // The strip has settled on its values, and is told of nothing but by them.
        change (processor.outNode);
        EXPECT_NEAR (settledOutput (host, 0.5f), 0.5f * gain, 1.0e-4f);
    }
}

TEST (Pipeline, TheMasterSoftClipsAndSilencesWildInput)
{
    ProbeProcessor master (true);
    TestHost host (master);

    // Up to 1 the input passes unchanged, 1.25 is bent to 1.1875, and -2 is held at -1.25 with its
    // sign kept. An input of 101 or NaN is silenced. The tame 0.5 comes last, because the meter
    // check after the loop expects the level of the final case.
    const std::pair<float, float> cases[] { { 1.0f, 1.0f },   { 1.25f, 1.1875f }, { -2.0f, -1.25f },
                                            { 101.0f, 0.0f }, { NAN, 0.0f },      { 0.5f, 0.5f } };

    for (const auto& [input, expected] : cases)
        EXPECT_NEAR (settledOutput (host, input), expected, 1.0e-5f) << input;

    EXPECT_NEAR (master.inNode.getOutputLevel (0), 0.5f, 1.0e-4f);

    // A block that mixes the tame ones is bent sample by sample; a wild one would silence all of it.
    Signal mixed, expectedMix;

    while (mixed.size() < 20000)
        for (const auto& [input, expected] : cases)
        {
            // The comparison is negated so that NaN is skipped as well: it is not less than or
            // equal to anything, whereas a plain test for more than 100 would let it through.
            if (! (std::abs (input) <= 100.0f))
                continue;

            mixed.push_back (input);
            expectedMix.push_back (expected);
        }

    const auto output = host.render (mixed);

    // Only the end is compared, as the meters and ramps of the strips have long settled on the new
    // signal by then.
    for (auto i = output.size() - 64; i < output.size(); ++i)
        EXPECT_NEAR (output[i], expectedMix[i], 1.0e-5f) << mixed[i];
}

TEST (Pipeline, EveryChannelOfABlockCarriesTheFirstTwoOutputsInTurn)
{
    // Each input channel holds its own level; the probe doubles the block.
    const auto inputLevel = [] (int channel) { return 0.1f * (float) (channel + 1); };

    for (const bool asMaster : { true, false })
    {
        for (const int numChannels : { 1, 2, 3, 4 })
        {
            SCOPED_TRACE (testing::Message() << (asMaster ? "master, " : "member, ") << numChannels << " channels");
            ProbeProcessor processor (asMaster);
            processor.param (ProbeProcessor::level).setParamValue (2.0f);
            TestHost host (processor);
            // The ramps have to be over before the block below, which is handed to the processor
            // directly and checked to within a millionth.
            host.renderSilence (0.25);

            juce::AudioBuffer<float> block (numChannels, 64);
            juce::MidiBuffer midi;

            for (int channel = 0; channel < numChannels; ++channel)
                juce::FloatVectorOperations::fill (block.getWritePointer (channel), inputLevel (channel), 64);

            processor.processBlock (block, midi);

            for (int channel = 0; channel < numChannels; ++channel)
            {
                // With three channels the third repeats the first, 2 times 0.1 = 0.2, and not its
                // own input of 0.3. With four, the last repeats the second and gives 0.4.
                const auto source = numChannels == 1 ? 0 : channel % 2;
                EXPECT_NEAR (block.getSample (channel, 63), 2.0f * inputLevel (source), 1.0e-6f) << channel;
            }
        }
    }
}

TEST (Pipeline, MixAppliesOnlyToTheMasterAndToThoseThatAskForIt)
{
    ProbeProcessor processor;
    TestHost host (processor);
    processor.param (ProbeProcessor::level).setParamValue (3.0f);
    processor.mix.setParamValue (50.0f);
    EXPECT_NEAR (settledOutput (host, 0.1f), 0.3f, 1.0e-5f);

    // Without its own mix the probe gave the full 0.3 at 50 percent. Now the dry 0.1 and the wet
    // 0.3 meet halfway at 0.2, and once disabled the probe passes the dry 0.1.
    processor.appliesOwnMix = true;
    EXPECT_NEAR (settledOutput (host, 0.1f), 0.2f, 1.0e-5f);

    processor.enabled.setParamValue (0.0f);
    EXPECT_NEAR (settledOutput (host, 0.1f), 0.1f, 1.0e-5f);
}

TEST (Pipeline, AMasterThatGoesWithoutItsDryCopyWhileAllWetSoundsAsOneThatKeepsIt)
{
    struct Master : ProbeProcessor
    {
        explicit Master (bool readsNoDryCopy) : ProbeProcessor (true) { ownWorkReadsNoDryCopy = readsNoDryCopy; }
    };

    // The mix is moved, and switched off and on, between blocks.
    const auto play = [] (bool readsNoDryCopy)
    {
        Master master (readsNoDryCopy);
        master.param (ProbeProcessor::level).setParamValue (2.0f);
        TestHost host (master);
        host.setBlockSizes ({ 64 });
        Signal output;
        const auto play = [&] (double seconds)
        {
            // The length so far serves as the seed, so each part gets different noise but both
            // masters hear the same.
            const auto block = host.render (noise (seconds, defaultRate, 0.2f, (int) output.size()));
            output.insert (output.end(), block.begin(), block.end());
        };

        // The parts end at 0.2 s all wet, 0.25 s half wet, 0.3 s all wet again, 0.35 s disabled
        // and 0.4 s enabled. The dry signal is thus needed at once after times in which it was
        // not.
        play (0.2);
        master.mix.setParamValue (50.0f);
        play (0.05);
        master.mix.setParamValue (100.0f);
        play (0.05);
        master.enabled.setParamValue (0.0f);
        play (0.05);
        master.enabled.setParamValue (1.0f);
        play (0.05);
        return output;
    };

    const auto withoutCopy = play (true);
    // The two outputs must agree bit for bit, so a single stale or late dry block would show.
    EXPECT_EQ (withoutCopy, play (false));
    EXPECT_GT (largestDifference (slice (withoutCopy, 0.25, 0.3), slice (withoutCopy, 0.3, 0.35)), 0.1);
}

TEST (Pipeline, ALoadThatNobodyReadsIsNoLongerMeasuredAndReadsAsUnknownUntilTheBlockAfterTheNextRead)
{
    for (const bool asMaster : { true, false })
    {
        SCOPED_TRACE (asMaster ? "master" : "member");
        ProbeProcessor processor (asMaster);
        TestHost host (processor);

        // The thirty reads span three seconds, longer than the pause tested below, which shows
        // that it is the lack of reads and not the running time that stops the measurement.
        for (int read = 0; read < 30; ++read)
        {
            host.renderSilence (0.1);
            EXPECT_TRUE (std::isfinite (processor.getCpuLoad()));
        }

        host.renderSilence (2.1);
        // This read finds NaN, and also asks for the load again, so the short render after it is
        // enough to bring back a finite value.
        EXPECT_TRUE (std::isnan (processor.getCpuLoad()));
        host.renderSilence (0.011);
        EXPECT_TRUE (std::isfinite (processor.getCpuLoad()));
    }
}

TEST (Pipeline, KeysOfTheKeyboardReachTheNextBlockOnceHoweverLongItWasUntouched)
{
    NoteProbe processor;
    TestHost host (processor);
    host.renderSilence (0.5);
    EXPECT_TRUE (processor.takeNotes().empty());

    // Each key event has to come out exactly once and in the order played, although the second
    // render spans many blocks.
    processor.keyboardState.noteOn (1, 60, 1.0f);
    host.renderSilence (0.05);
    processor.keyboardState.noteOn (1, 62, 1.0f);
    processor.keyboardState.noteOff (1, 60, 0.0f);
    host.renderSilence (0.5);
    EXPECT_EQ (processor.takeNotes(), (std::vector { 60, 62, -60 }));

    host.addMidi (juce::MidiMessage::noteOn (1, 64, 1.0f));
    host.renderSilence (0.5);
    EXPECT_EQ (processor.takeNotes(), (std::vector { 64 })) << "a note that came in is not injected again";
    EXPECT_TRUE (processor.keyboardState.isNoteOn (1, 64));
}

TEST (Pipeline, AKeyboardHoldsWhatTheFrameworksOwnWouldAfterTheSameEventsAndKeys)
{
    ProbeProcessor processor;
    TestHost host (processor);
    juce::MidiKeyboardState expected;
    juce::Random random (39);

    const auto anEvent = [&]
    {
        // Three channels and six notes are few enough that the random events often meet the same
        // key, pressed twice, released while up or held across blocks.
        const auto channel = 1 + random.nextInt (3), note = 58 + random.nextInt (6);

        switch (random.nextInt (7))
        {
            case 0:
            case 1: return juce::MidiMessage::noteOn (channel, note, (juce::uint8) (1 + random.nextInt (127)));
            // A note-on with velocity 0 counts as a release in MIDI.
            case 2: return juce::MidiMessage::noteOn (channel, note, (juce::uint8) 0);
            case 3: return juce::MidiMessage::noteOff (channel, note, (juce::uint8) random.nextInt (128));
            case 4: return juce::MidiMessage::allNotesOff (channel);
            case 5: return juce::MidiMessage::controllerEvent (channel, random.nextInt (120), 64);
            // The numbers stay below 120, because those from 120 on are channel mode messages, and
            // some of them release notes.
            default: return juce::MidiMessage::programChange (channel, note);
        }
    };

    for (int block = 0; block < 200; ++block)
    {
        // Keys pressed on the screen between blocks, which the events may release.
        if (block % 7 == 0)
            for (auto* keyboard : { &processor.keyboardState, &expected })
                keyboard->noteOn (1 + block % 3, 58 + block % 6, 1.0f);

        juce::MidiBuffer events;

        for (int i = random.nextInt (40); --i >= 0;)
        {
            const auto time = random.nextInt (400);
            const auto message = anEvent();
            events.addEvent (message, time);
            host.addMidi (message, time);
        }

        // The reference gets the same events and keys as the processor. The times drawn above stay
        // below 400, within the 441 samples given here.
        expected.processNextMidiBuffer (events, 0, 441, true);
        host.renderSilence (0.01);

        for (int channel = 1; channel <= 16; ++channel)
            for (int note = 0; note < 128; ++note)
                ASSERT_EQ (processor.keyboardState.isNoteOn (channel, note), expected.isNoteOn (channel, note))
                    << "block " << block << ", channel " << channel << ", note " << note;
    }
}

TEST (Pipeline, AllocatesNothingUnderMidiModulationAndOddBlocks)
{
    ProbeProcessor master (true);
    master.getOrCreateModForBase (ModType::lfo, &master.param (ProbeProcessor::level));
    // Controller 7 is tied to the depth, so the controller messages sent below also move a
    // parameter while the block is processed.
    master.param (ProbeProcessor::depth)
        .mapMidiCommand ({ juce::MidiMessage::controllerEvent (1, 7, 0), juce::String() });

    TestHost host (master);
    host.setBlockSizes ({ 512, 0, 1, 441, 2000 });
    host.renderSilence (0.1);
    // Reading the count also resets it, so that what the first blocks allocate to get ready is
    // left out of the result.
    host.takeAllocationCount();

    // Forty bytes are too long for a juce::MidiMessage to hold in itself, so a plain copy of it on
    // the audio thread would allocate.
    const juce::uint8 longMessage[40] {};

    for (int value = 0; value < 20; ++value)
    {
        host.addMidi (juce::MidiMessage::controllerEvent (1, 7, value), value * 100);
        host.addMidi (juce::MidiMessage::programChange (1, value), value * 100);
        host.addMidi (juce::MidiMessage::createSysExMessage (longMessage, sizeof (longMessage)), value * 100);
    }

    EXPECT_TRUE (allFinite (host.render (noise (0.5))));
    EXPECT_EQ (host.takeAllocationCount(), 0);
    // The last message added for the last time is a SysEx one, so it must stand at the front of
    // the recent messages.
    EXPECT_TRUE (master.shared->getRecentNotes().getMessages().front().isSysEx());
}

TEST (Pipeline, BlocksLongerThanTheModulationBufferFillOnlyThatBuffer)
{
    ProbeProcessor master (true);
    master.getOrCreateModForBase (ModType::lfo, &master.param (ProbeProcessor::level));
    TestHost host (master, defaultRate, 6000);
    EXPECT_TRUE (allFinite (host.render (noise (0.5))));

    // The per-sample values and their copy for display lie side by side: an overrun would show in the copy.
    constexpr auto size = ParameterModulation::modBufferSize;
    ParameterModulation modulation;
    modulation.allocateModBuffer();
    // Three times as many samples as fit are added, each 0.5 at a depth of 2. Those that are kept
    // read 1 and the rest are dropped.
    modulation.addToModBuffer (Signal (3 * size, 0.5f), 2.0f);
    // What is added stays out of the display until it is committed, so the display still reads 0.
    EXPECT_EQ (modulation.getVisualModSample (0), 0.0f);

    const auto values = modulation.getModBuffer();
    ASSERT_EQ (values.size(), (size_t) size);
    EXPECT_TRUE (std::ranges::all_of (values, [] (float value) { return value == 1.0f; }));

    // The commit also gets a length beyond the buffer. The last valid index then shows the value,
    // and the one after it reads 0.
    modulation.commitVisualModulation (3 * size);
    EXPECT_EQ (modulation.getVisualModSample (size - 1), 1.0f);
    EXPECT_EQ (modulation.getVisualModSample (size), 0.0f);
}

TEST (Pipeline, TheTransportFollowsTheHostOrRunsFreelyAndMembersNeverGetTheHostsPlayHead)
{
    ProbeProcessor master (true), member;
    auto& transport = master.shared->getTransport();

    {
        TestHost host (master, 48000.0, 480);
        host.getPlayHead().timeSignature = { 3, 4 };
        // In 3/4 the second bar starts at 3, so 4.75 is 1.75 beats into it: the second beat, three
        // sixteenths along. At 48 kHz and 120 bpm a beat has 24000 samples and the bar 72000.
        host.getPlayHead().ppq = 4.75;
        host.renderSilence (0.01);
        EXPECT_EQ (transport.getCurrentSixteenth(), 3);
        EXPECT_EQ (transport.getCurrentBeat(), 2);
        EXPECT_EQ (master.shared->getMeasureLengthSamples(), 72000);

        // Cut off from the host, the transport goes on by itself from 4.75. Half a second at 120
        // bpm is one beat, which gives 5.75.
        master.syncToHost = false;
        host.renderSilence (0.5);
        EXPECT_NEAR (transport.getPpqPosition(), 5.75, 1.0e-9);

        member.setPlayHead (&host.getPlayHead());
    }

    // The host and its play head ended with the block above, so no processor may go on pointing at
    // them.
    master.setPlayHead (nullptr);
    member.setPlayHead (nullptr);
    EXPECT_EQ (master.getPlayHead(), nullptr);
    EXPECT_EQ (member.getPlayHead(), &transport);
}

TEST (Pipeline, AHostTempoOf0CountsAs120AndABarWithoutATimeSignatureLasts44100Samples)
{
    ProbeProcessor master (true);
    const auto& transport = master.shared->getTransport();
    TestHost host (master, 48000.0, 480);
    host.getPlayHead().givesTimeSignature = false;
    host.getPlayHead().bpm = 90.0;
    host.getPlayHead().ppq = 2.5;
    host.renderSilence (0.01);
    EXPECT_EQ (transport.getBpm(), 90.0);

    // A host that has never given a time signature: the transport passes none on, a "meas" counts four beats, and a
    // bar has no beat past its first.
    EXPECT_EQ (master.shared->getMeasureLengthSamples(), 44100);
    EXPECT_FALSE (transport.getPosition()->getTimeSignature().hasValue());
    EXPECT_EQ (transport.getBeatsPerMeasure(), 4);
    EXPECT_NEAR (transport.getSecondsPerMeasure(), 4 * 60.0 / 90.0, 1.0e-12);
    EXPECT_EQ (transport.getCurrentBeat(), 1);

    host.getPlayHead().givesTimeSignature = true;
    // With the tempo read as 120, a beat at 48 kHz has 24000 samples, and the four of this host's
    // bar make 96000.
    host.getPlayHead().bpm = 0.0;
    host.renderSilence (0.01);
    EXPECT_EQ (transport.getBpm(), 120.0);
    EXPECT_EQ (master.shared->getMeasureLengthSamples(), 96000);

    // A numerator of 0 is no count of beats either.
    host.getPlayHead().timeSignature = { 0, 4 };
    host.renderSilence (0.01);
    EXPECT_EQ (master.shared->getMeasureLengthSamples(), 44100);
    EXPECT_EQ (transport.getCurrentBeat(), 1);

    host.getPlayHead().timeSignature = { 3, 4 };
    host.renderSilence (0.01);
    EXPECT_EQ (master.shared->getMeasureLengthSamples(), 72000);
}

TEST (Pipeline, TheTransportKeepsATimeSignatureThatTheHostLeavesOutOnceItHasGivenOne)
{
    // 3/4 at 120 bpm and 44.1 kHz: a measure of 66150 samples, or 1.5 s, and a phase that counts three beats. A host
    // that leaves the signature out once it stops, and one that gives it only in every other block.
    constexpr int blockSize = 512, numBlocks = 40;

    for (const bool givesItOnlyWhilePlaying : { true, false })
    {
        SCOPED_TRACE (givesItOnlyWhilePlaying ? "stopped and started" : "every other block");
        ProbeProcessor master (true);
        const auto& transport = master.shared->getTransport();
        TestHost host (master, 44100.0, blockSize);
        auto& playHead = host.getPlayHead();
        playHead.timeSignature = { 3, 4 };
        playHead.ppq = 4.25;

        for (int block = 0; block < numBlocks; ++block)
        {
            SCOPED_TRACE (block);
            // Of the 40 blocks, numbers 10 to 29 are stopped, so the signature is given, withheld
            // and given again.
            const auto stops = givesItOnlyWhilePlaying && block >= numBlocks / 4 && block < 3 * numBlocks / 4;
            playHead.isPlaying = ! stops;
            playHead.givesTimeSignature = givesItOnlyWhilePlaying ? ! stops : block % 2 == 0;
            // The position is read first, since rendering moves the play head on while the
            // transport shows where the block began.
            const auto ppq = playHead.ppq;
            host.render (Signal ((size_t) blockSize));

            ASSERT_EQ (transport.getPpqPosition(), ppq);
            EXPECT_EQ (master.shared->getMeasureLengthSamples(), 66150);
            EXPECT_EQ (transport.getBeatsPerMeasure(), 3);
            EXPECT_EQ (transport.getSecondsPerMeasure(), 1.5);
            // At 4.25 the remainder by three is 1.25, so the beat is 2 and the phase 1.25 / 3,
            // about 0.417. A fall back to four beats would give a phase of about 0.063.
            EXPECT_EQ (transport.getCurrentBeat(), (int) std::fmod (ppq, 3.0) + 1);
            EXPECT_NEAR (CalculateMeterPercentage (transport.getPosition()), std::fmod (ppq, 3.0) / 3.0, 1.0e-12);
        }

        ASSERT_GT (playHead.ppq, 4.25) << "the host never played";
    }
}

TEST (Modulators, MoveAValueWithinItsRangeButNotTheHostsAndLetItComeBack)
{
    ProbeProcessor effect;
    effect.processesMods = true;
    auto& depth = effect.param (ProbeProcessor::depth);
    depth.setParamValue (20.0f);
    depth.setRange (0.0f, 60.0f);
    TestHost host (effect);
    host.setBlockSizes ({ 4000 });

    addSteadyModulator (effect, depth, 1.0f, 0.25f);
    host.renderSilence (0.3);
    // A depth of 0.25 over the range of 60 adds 15 to the 20 that is set. The value that the host
    // sees stays at 0.2, since a modulator must not write to it.
    EXPECT_NEAR (depth.getParamValue(), 45.0f, 1.0e-3f);
    EXPECT_NEAR (depth.getValue(), 0.2f, 1.0e-6f);

    depth.getParam()->setModScalar (0, 1.0f);
    host.renderSilence (0.1);
    // At full depth 20 + 60 would be 80, so the result is held at the top of the range.
    EXPECT_EQ (depth.getParamValue(), 60.0f);

    effect.removeMod (0);
    host.renderSilence (0.1);
    EXPECT_EQ (depth.getParamValue(), 20.0f);
}

TEST (Modulators, LetTheMastersValuesAndTheirDisplayComeBackOnceNoneRuns)
{
    ProbeProcessor master (true);
    auto& depth = master.param (ProbeProcessor::depth);
    depth.setParamValue (20.0f);
    depth.setRange (0.0f, 60.0f);
    TestHost host (master);
    // The odd sizes come first, so that the modulation is built up in pieces before the display is
    // looked at.
    host.setBlockSizes ({ 64, 17, 1 });
    const auto& modulation = *depth.getParam();

    // The display holds the last block, which is whole here.
    const auto renderAndShow = [&]
    {
        host.setBlockSizes ({ 64 });
        host.render (Signal (640, 0.0f));
        Signal shown;

        for (int index = 0; index < 64; ++index)
            shown.push_back (modulation.getVisualModSample (index));

        return std::pair (shown, depth.getVisualModValue());
    };

    addSteadyModulator (master, depth, 1.0f, 0.25f);
    host.renderSilence (0.1);
    EXPECT_EQ (renderAndShow(), std::pair (Signal (64, 0.25f), 0.25f));
    EXPECT_NEAR (depth.getParamValue(), 45.0f, 1.0e-3f);

    // With no slot of a kind that runs, the pass no longer looks at the slots.
    master.setMod (0, ModType::none);
    EXPECT_EQ (renderAndShow(), std::pair (Signal (64, 0.0f), 0.0f));
    EXPECT_EQ (depth.getParamValue(), 20.0f);
}

TEST (Modulators, TakeTheirDepthsAlongWhenTheyMove)
{
    ProbeProcessor processor;
    auto& value = *processor.param (ProbeProcessor::depth).getParam();
    const auto depthOf = [&] (const auto& modulator)
    { return value.getModScalar (processor.indexOfMod (modulator.get())); };

    const auto midi = processor.addMod (ModType::midi);
    value.setModScalar (1, 0.5f);
    const auto envelope = processor.addMod (ModType::adsr);
    // The envelope goes in at slot 1 and moves the MIDI modulator to slot 2. The 0.5 has to move
    // along with it, and the newcomer must start from 0 instead of inheriting it.
    EXPECT_EQ (processor.indexOfMod (midi.get()), 2);
    EXPECT_EQ (depthOf (envelope), 0.0f);

    value.setModScalar (1, 0.25f);
    // Removing slot 0 brings both modulators down by one with their depths, and the slot that
    // falls free at the end must read 0 again.
    processor.removeMod (0);
    EXPECT_EQ (depthOf (midi), 0.5f);
    EXPECT_EQ (depthOf (envelope), 0.25f);
    EXPECT_EQ (value.getModScalar (2), 0.0f);

    // A fixed modulator keeps its slot: the request for another kind in slot 0, where the envelope
    // now stands, changes nothing.
    envelope->setFixed (true);
    processor.setMod (0, ModType::lfo);
    EXPECT_EQ (processor.getMod (0), envelope);
    EXPECT_EQ (processor.addMod ((ModType) 9), nullptr);
}

TEST (Gestures, EngageTheProcessorInLiveModeAndStartARecordingWhenAsked)
{
    ProbeProcessor processor;
    auto& level = processor.param (ProbeProcessor::level);
    auto& depth = processor.param (ProbeProcessor::depth);
    processor.setLiveMode (true);
    processor.enabled.setParamValue (0.0f);

    // This gesture starts before recording is asked for and the next one after it, so only the
    // depth gets a recorder. The two overlap, and the processor must stay engaged until the second
    // has ended.
    level.startGesture();
    processor.setRecordMods (true);
    depth.startGesture();
    level.endGesture();
    EXPECT_TRUE (processor.enabled.isOn());
    depth.endGesture();
    EXPECT_FALSE (processor.enabled.isOn());

    const auto modulator = processor.getMod (0);
    EXPECT_TRUE (dynamic_cast<SeqMod&> (*modulator).isRecording());
    // The recorder acts on the gestured parameter at full depth, so that it plays back the
    // movement at its recorded size.
    EXPECT_EQ (depth.getParam()->getModScalar (0), 1.0f);
    processor.setRecordMods (false);
    EXPECT_FALSE (dynamic_cast<SeqMod&> (*modulator).isRecording());
}

TEST (GainEffect, RunsAtItsDecibelsAlsoWhenItsModulatorsRun)
{
    const auto effect = InternalPlugin::CreatePluginInstance (INTERNAL_PLUGIN_TYPE::gain);
    effect->processesMods = true;
    TestHost host (*effect);
    EXPECT_NEAR (settledOutput (host, 0.5f), 0.5f, 1.0e-5f);

    for (const auto& [decibels, factor] : { std::pair { 24.0f, 15.849f }, { -100.0f, 0.0f } })
    {
        effect->param (GainProcessor::gain).setParamValue (decibels);
        // An input of 1 makes the output equal the factor: 24 dB is 10 to the power of 1.2, about
        // 15.849, and -100 dB is as good as silence.
        EXPECT_NEAR (settledOutput (host, 1.0f), factor, 1.0e-3f);
    }

    // A kind that cannot be created this way gives null, so callers have to test the result.
    EXPECT_EQ (InternalPlugin::CreatePluginInstance (INTERNAL_PLUGIN_TYPE::limiter), nullptr);
}

} // namespace spinroll::test
