/*
 * Covers a parameter from its arithmetic to its life between threads: quantisation, ranges and
 * inversion, what the host hears, scenes, linking, and curves for changes within a block. A value
 * has two forms, a position from 0 to 1 (getValue, updateValue) and a value in units
 * (getParamValue, setParamValue), and many tests set one and read the other. Notices to the host
 * can arrive by way of the message thread, so the tests deliver messages or wait before they check
 * them.
 */
#include "core/ProbeProcessor.h"
#include "support/AudioThreadScope.h"

namespace spinroll::test
{
namespace
{
// Records what the host is told, in order. Values arrive as positions from 0 to 1, not in units.
struct HostEars : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool starting) override { gestures.push_back (starting); }

    std::vector<float> values;
    std::vector<bool> gestures;
};

// A ValueTree is a handle, so the scene is written into the caller's own tree. Passing an earlier
// scene saves over it, and by default each call starts a new one.
juce::ValueTree sceneOf (const MidiParam& parameter, juce::ValueTree parent = juce::ValueTree ("scene"))
{
    parameter.saveScene (parent);
    return parent;
}
} // namespace

TEST (Quantization, MovesLengthsOntoEachGrid)
{
    using namespace BeatQuantizations;

    // Each row is a length, a kind of grid and the expected result. For evens 4.2 goes up to 6,
    // whereas nextEvens gives the nearer 4. A tiny length such as 0.003 becomes 0, the sign is
    // kept by straight, and magnitude drops it.
    const std::tuple<double, Beat, double> cases[] {
        { 0.3, straight, 0.25 }, { -0.3, straight, -0.25 },  { 0.003, straight, 0.0 },      { 1.5, dotted, 1.5 },
        { 0.3, dotted, 0.375 },  { 0.3, triplets, 1.0 / 3 }, { 0.3, common, 1.0 / 3 },      { 0.38, common, 0.375 },
        { 0.45, common, 0.5 },   { 3.7, evens, 4.0 },        { 4.2, evens, 6.0 },           { 4.2, nextEvens, 4.0 },
        { 7.3, fives, 6.0 },     { -1.3, magnitude, 1.3 },   { 0.0, intOrReciprocal, 0.0 }, { 2.6, allInts, 3.0 },
    };

    for (const auto& [input, kind, expected] : cases)
        EXPECT_NEAR (Q_Functions::Quantize (input, kind), expected, 1.0e-9) << input << " by kind " << kind;
}

TEST (Quantization, MovesPitchesUpToTheNextDegreeOfTheScale)
{
    // The expected values drop the fraction towards zero and then go up to a degree of the scale.
    // So 4.9 counts as 4, which is in C major, -0.5 counts as 0, and 6 moves up to 7. In key 2 the
    // scale has no 0, so 0 becomes 1.
    const std::tuple<float, int, float> cases[] { { 1.5f, 0, 2.0f },   { 4.9f, 0, 4.0f },  { 6.0f, 0, 7.0f },
                                                  { 12.2f, 0, 12.0f }, { -0.5f, 0, 0.0f }, { 0.0f, 2, 1.0f },
                                                  { -6.0f, 0, -5.0f } };

    for (const auto& [input, key, expected] : cases)
        EXPECT_EQ (Q_Functions::quantizeToScale (input, MusicalScales::major, key), expected) << input;
}

TEST (MidiParam, WholeNumbersSurviveTheWayThroughAPositionButFractionsAreCut)
{
    MidiParam steps ({ .id = "Steps", .end = 100.0f, .integer = true });

    for (int step = 0; step <= 100; ++step)
    {
        // A position such as step / 100 is rarely exact in a float and may fall just short of the
        // whole number. Plain cutting would then lose a step.
        steps.updateValue ((float) step / 100.0f, false);
        EXPECT_EQ (steps.getParamValue(), (float) step);
    }

    // This is 5.7 in units, a real fraction, and it is cut to 5 and not rounded to 6.
    steps.updateValue (0.057f, false);
    EXPECT_EQ (steps.getParamValue(), 5.0f);
    // Both ends count, so 0 to 100 makes 101 steps.
    EXPECT_EQ (steps.getNumSteps(), 101);
}

TEST (MidiParam, KeepsItsValueInUnitsWhenItsSkewRangeOrQuantisationChanges)
{
    MidiParam gain ("Gain");
    gain.setRange (-100.0f, 24.0f);
    // Puts 0 at the middle of the travel, although it lies far from the middle of -100 to 24.
    gain.setSkewFactorFromMidPoint (0.0);
    EXPECT_NEAR (gain.getValue(), 0.5f, 1.0e-5f);

    gain.setMaxRange (-12.0f, 12.0f);
    gain.getParam()->applyModulation();
    // The value stays at 0 in units. Had the position been kept instead, a different range would
    // have given a different value.
    EXPECT_EQ (gain.getParamValue(), 0.0f);

    MidiParam length ({ .id = "Length", .end = 20.0f, .value = 10.0f });
    length.setBeatQuant (BeatQuantizations::straight);
    // Position 1 shows that 4 is now the top of the range, so the old length of 10 is held there.
    EXPECT_EQ (length.getParamValue(), 4.0f);
    EXPECT_EQ (length.getValue(), 1.0f);
    EXPECT_EQ (length.getUnits(), "meas");
}

TEST (MidiParam, InversionMirrorsTheHostsViewAndSurvivesSceneAndRangeChanges)
{
    MidiParam fader ("Fader");
    fader.setInverted (true);
    // Position 0.2 of an inverted fader from 0 to 1 is 0.8 in units, and the host still reads back
    // 0.2.
    fader.updateValue (0.2f, true);
    EXPECT_NEAR (fader.getParamValue(), 0.8f, 1.0e-6f);
    EXPECT_NEAR (fader.getValue(), 0.2f, 1.0e-6f);

    const auto scene = sceneOf (fader);
    // The range doubles but the 0.8 in units must remain, so the position has to be worked out
    // again with the inversion in mind.
    fader.setRange (0.0f, 2.0f);
    EXPECT_NEAR (fader.getParamValue(), 0.8f, 1.0e-6f);

    MidiParam restored ("Fader");
    restored.setInverted (true);
    restored.loadScene (scene);
    // Inverting twice or not at all while loading would give 0.2 here.
    EXPECT_NEAR (restored.getParamValue(), 0.8f, 1.0e-6f);
}

TEST (MidiParam, TellsTheHostOfOwnAndLinkedChangesButDoesNotEchoTheHosts)
{
    // Declared before the processor so that it outlives the parameter, from which it is never
    // removed.
    HostEars host;
    ProbeProcessor processor;
    auto& depth = processor.param (ProbeProcessor::depth);
    // The alias is linked on construction: it has the value and the name of depth, not its own.
    MidiParam alias ("Other", depth);
    depth.addListener (&host);

    // This is the call a host makes. Telling the host about it would be an echo, yet the alias
    // must follow: 0.1 of 100 is 10.
    depth.setValue (0.1f);
    deliverMessages();
    EXPECT_TRUE (host.values.empty());
    EXPECT_FLOAT_EQ (alias.getParamValue(), 10.0f);

    alias.setParamValue (25.0f);
    deliverMessages();
    // Exactly one notice, given as a position: 25 of 100 is 0.25.
    EXPECT_EQ (host.values, std::vector { 0.25f });
    EXPECT_EQ (alias.getName(), "Depth");
}

TEST (MidiParam, GesturesReachTheHostBalancedByEitherWay)
{
    for (const auto direct : { true, false })
    {
        SCOPED_TRACE (direct);
        HostEars host;
        ProbeProcessor processor;
        auto& depth = processor.param (ProbeProcessor::depth);
        MidiParam alias ("Other", depth);
        depth.addListener (&host);
        // The flag is global, so it is set to true again at the end of each pass for the tests
        // that follow.
        DawSupportsSyncAutomation = direct;

        depth.startGesture();
        // A second start inside a running gesture is not reported, and one end through the alias
        // closes the gesture for the host.
        depth.startGesture();
        depth.setParamValue (3.0f);
        alias.endGesture();

        // The direct way has told the host of the start and the end by now. The other way has told
        // it nothing yet, and both must follow later.
        EXPECT_EQ (host.gestures.size(), direct ? 2u : 0u);
        EXPECT_TRUE (waitUntil ([&] { return host.gestures == std::vector { true, false }; }));
        DawSupportsSyncAutomation = true;
    }
}

TEST (MidiParam, AGestureFromTheAudioThreadReachesTheHostOnTheMessageThreadAroundItsValue)
{
    struct Ears : HostEars
    {
        void parameterValueChanged (int index, float value) override
        {
            HostEars::parameterValueChanged (index, value);
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            // Writes one mark for each notice, so a complete gesture around a single value reads
            // "(v)".
            order += "v";
        }

        void parameterGestureChanged (int index, bool starting) override
        {
            HostEars::parameterGestureChanged (index, starting);
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            order += starting ? "(" : ")";
        }

        bool onMessageThread = true;
        std::string order;
    };

    Ears host;
    ProbeProcessor processor;
    auto& depth = processor.param (ProbeProcessor::depth);
    depth.addListener (&host);

    std::thread audio (
        [&]
        {
            depth.startGesture();
            depth.setParamValue (3.0f);
            depth.endGesture();
        });
    // The message thread is blocked in this join, so the three calls must finish without waiting
    // for it. The notices can only be delivered afterwards.
    audio.join();

    EXPECT_TRUE (waitUntil ([&] { return host.order == "(v)"; })) << host.order;
    EXPECT_TRUE (host.onMessageThread);
    depth.removeListener (&host);
}

TEST (MidiParam, AChangeInAnAudioBlockIsTimedWithinThatBlockAndEachBlockReadsTheClockAfresh)
{
    ProbeProcessor processor;
    auto& level = *processor.param (ProbeProcessor::level).getParam();
    auto& depth = *processor.param (ProbeProcessor::depth).getParam();

    // Makes two changes 5 ms apart within one block, checks their time stamps and returns the time
    // they share.
    const auto changeInABlock = [&] (float value)
    {
        const auto start = AudioThreadScope::millisecondsNow();
        {
            // While this object lives, the thread counts as being inside an audio block.
            const AudioThreadScope block;
            level.applyValue (value);
            juce::Thread::sleep (5);
            depth.applyValue (value);
        }
        const auto end = AudioThreadScope::millisecondsNow();

        // The later change, 5 ms on, is timed at the block's start like the first.
        EXPECT_EQ (level.getLastChangeTime(), depth.getLastChangeTime());
        EXPECT_GE (level.getLastChangeTime(), start);
        EXPECT_LE (level.getLastChangeTime(), end);
        return level.getLastChangeTime();
    };

    const auto first = changeInABlock (2.0f);
    juce::Thread::sleep (20);
    // A time kept from the first block would fail here, since 20 ms of sleep lie between the two
    // blocks.
    EXPECT_GE (changeInABlock (3.0f), first + 20);

    // Outside a block, each change reads the clock.
    juce::Thread::sleep (20);
    const auto before = AudioThreadScope::millisecondsNow();
    level.applyValue (1.0f);
    EXPECT_GE (level.getLastChangeTime(), before);
}

TEST (MidiParam, AnAudioBlockNeverWaitsForTheListenersOfAValueAndTheyHearOfItsChangeSoonAfter)
{
    struct Ears : ParameterValueObject::Listener
    {
        void PVO_Changed (ParameterValueObject&) override { onChange(); }
        std::function<void()> onChange;
    };

    // Held by a reference-counted pointer, so the object is freed when the last holder lets go.
    const ParameterValueObject::Ptr value = new ParameterValueObject();
    juce::WaitableEvent heardFirst, mayReturn;
    std::atomic<int> numHeard { 0 };
    std::atomic<bool> secondOnMessageThread { false };
    Ears ears;
    ears.onChange = [&]
    {
        // The first call plays a slow listener and blocks until it is released. The second notes
        // which thread it came on.
        if (++numHeard == 1)
        {
            heardFirst.signal();
            // The limit of 20 seconds stops a failed test from hanging for ever.
            mayReturn.wait (20000);
        }
        else
        {
            secondOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        }
    };
    value->add_PVO_Listener (&ears);

    // Another thread is telling the listeners, and holds them up.
    std::thread other ([&] { value->sendMessage (true); });
    // Goes on only when the other thread is certainly inside the listener, so the block below
    // meets a notification under way.
    ASSERT_TRUE (heardFirst.wait (20000));

    std::atomic<bool> blockEnded { false };
    std::thread audio (
        [&]
        {
            const AudioThreadScope block;
            value->setValue (2.0f, true);
            blockEnded = true;
        });

    // The listener is released only after this check, so the block can have ended only if it did
    // not wait for it.
    EXPECT_TRUE (waitUntil ([&] { return blockEnded.load(); }, 5.0));
    mayReturn.signal();
    audio.join();
    other.join();

    // The block's change must not be lost because the listeners were busy: a second call follows,
    // on the message thread.
    EXPECT_TRUE (waitUntil ([&] { return numHeard == 2; }));
    EXPECT_TRUE (secondOnMessageThread);
    value->remove_PVO_Listener (&ears);
}

TEST (MidiParam, ASceneBringsBackRangeQuantisationAndEveryDepthAndForgetsALiftedLimit)
{
    // Source and target are built alike, so any difference after loading comes from the scene and
    // not from the construction.
    const auto make = []
    {
        auto parameter = std::make_unique<MidiParam> (
            ParamSpec { .id = "Pitch 1", .start = -24.0f, .end = 24.0f, .defaultValue = 12.0f });
        parameter->setQProps (QuantizeType::pitch, { -24.0f, 24.0f });
        return parameter;
    };

    const auto source = make(), target = make();
    source->setPitchQuant (MusicalScales::major);
    source->setRange (-12.0f, 12.0f);
    source->setParamValue (7.0f);
    source->getParam()->setModScalar (11, -0.5f);

    auto scene = sceneOf (*source);
    target->loadScene (scene);
    EXPECT_EQ (target->getParamValue(), 7.0f);
    EXPECT_EQ (target->getParam()->getPitchQuant(), MusicalScales::major);
    EXPECT_EQ (target->getCurrentRange().end, 12.0f);
    EXPECT_EQ (target->getParam()->getModScalar (11), -0.5f);

    source->setRange (-24.0f, 24.0f);
    // Saves into the same scene, which still holds the limit of 12 from before. A save that merely
    // skipped a full range would leave the old limit in place.
    target->loadScene (sceneOf (*source, scene));
    EXPECT_EQ (target->getCurrentRange().end, 24.0f);

    const auto fresh = make();
    fresh->loadScene (juce::ValueTree ("empty"));
    // A scene without this parameter gives the default of 12, not 0 and not the start of the
    // range.
    EXPECT_EQ (fresh->getParamValue(), 12.0f);
}

TEST (MidiParam, ReadersNeverMeetADepthListUnitsOrValueObjectThatWasFreed)
{
    MidiParam parameter (ParamSpec { .id = "Rate", .end = 10.0f, .value = 5.0f, .units = "ms" });
    auto& modulation = *parameter.getParam();

    // Slots below, at and beyond the limit can be read without harm and give 0, like a valid slot
    // that was never set.
    for (const int slot : { -1, 3, ParameterModulation::maxModulators - 1, ParameterModulation::maxModulators, 1000 })
        EXPECT_EQ (modulation.getModScalar (slot), 0.0f) << slot;

    modulation.setModScalar (ParameterModulation::maxModulators, 0.5f);
    EXPECT_EQ (modulation.getNumModScalars(), 0) << "reading or refusing a slot grows nothing";

    std::atomic<bool> done { false };
    std::thread reader (
        [&]
        {
            while (! done)
            {
                // Reads through the parameter each time, so it may get hold of an object that the
                // loop below is just replacing.
                EXPECT_TRUE (std::isfinite (parameter.getParamValue() + parameter.getParam()->getModScalar (100)));
                EXPECT_TRUE (parameter.getUnits().isNotEmpty());
            }
        });

    for (int round = 0; round < 300; ++round)
    {
        MidiParam other (ParamSpec { .id = "Other", .end = 10.0f, .value = (float) (round % 10), .units = "Hz" });
        other.getParam()->setModScalar (round % ParameterModulation::maxModulators, 0.25f);
        // The other parameter is destroyed at the end of this round while the link remains, so
        // what the reader uses must outlive it.
        parameter.linkToParam (&other, false);
        parameter.setUnits (round % 2 == 0 ? "ms" : "sec");
    }

    done = true;
    reader.join();
    // The last round is 299, an odd number, so the units end as "sec".
    EXPECT_EQ (parameter.getUnits(), "sec");
}

TEST (RealTimePoints, RampToEachPointAndThenHeadForTheCurrentValue)
{
    MidiParam fader ("Fader");
    auto& value = *fader.getParam();
    value.setRealTime (true);

    fader.updateValue (1.0f, false, 2.0);
    // A ramp takes 0.5 ms, which is 24 samples at 48 kHz. The point is at sample 2, so that sample
    // has the first 1/24 of the way and sample 25 the whole.
    const auto* curve = value.buildAutomationCurve (64, 48000);
    EXPECT_EQ (curve[1], 0.0f);
    EXPECT_NEAR (curve[2], 1.0f / 24.0f, 1.0e-6f);
    EXPECT_EQ (curve[25], 1.0f);

    // The second of two moves between blocks gets no point of its own.
    fader.updateValue (0.0f, false);
    fader.updateValue (0.5f, false);
    EXPECT_EQ (value.getRealTimePoints().size(), 1);
    // The move without a point still counts: the curve ends at the current value of 0.5.
    EXPECT_EQ (value.buildAutomationCurve (64, 48000)[63], 0.5f);
}

TEST (RealTimePoints, TheValueIsTheLatestPointsWhateverTheOrderInWhichTheyCame)
{
    MidiParam fader ("Fader");
    auto& value = *fader.getParam();
    value.setRealTime (true);

    // The mouse and a controller move it in one block, the later move first.
    fader.updateValue (0.25f, false, 40.0);
    fader.updateValue (0.75f, false, 10.0);
    // The point at sample 40 decides, although the one at sample 10 was added after it.
    EXPECT_EQ (fader.getValue(), 0.25f);

    const auto* curve = value.buildAutomationCurve (64, 48000);
    // The ramp from sample 10 is done at 33, so 0.75 is held at 39. The ramp from sample 40 then
    // reaches 0.25 at sample 63, the last of the block.
    EXPECT_EQ (curve[39], 0.75f);
    EXPECT_EQ (curve[63], 0.25f);
}

// A controller that sends a fine fader's every step, in one long block: the room set aside for points is no limit.
TEST (RealTimePoints, AMappedFaderMovedThousandsOfTimesInOneBlockIsAtEachValueAtItsSample)
{
    constexpr int numMoves = 2000, samplesApart = 32, rampSamples = 24; // 0.5 ms at 48 kHz
    constexpr int numSamples = numMoves * samplesApart;
    // Starts again at 0 after 127, so the fader also makes full jumps downwards.
    const auto controllerValue = [] (int move) { return move % 128; };

    MidiParam fader ("Fader");
    fader.getParam()->setRealTime (true);
    fader.mapMidiCommand ({ juce::MidiMessage::controllerEvent (1, 7, 0), juce::String() });

    juce::MidiBuffer moves;

    for (int move = 0; move < numMoves; ++move)
        moves.addEvent (juce::MidiMessage::controllerEvent (1, 7, controllerValue (move)), move * samplesApart);

    juce::MidiBuffer unused;
    fader.processMidi (moves, unused, {}, fader.getValue());
    const auto* curve = fader.getParam()->buildAutomationCurve (numSamples, 48000);

    // A ramp of 24 samples fits into the 32 between two moves, so each value is reached before the
    // next point. The last sample checked is 1999 * 32 + 24 = 63992, still within the 64000.
    for (int move = 0; move < numMoves; ++move)
        ASSERT_NEAR (curve[move * samplesApart + rampSamples], (float) controllerValue (move) / 127.0f, 1.0e-6f)
            << "move " << move;

    // Building the curve uses the points up, so none is carried into the next block.
    EXPECT_EQ (fader.getParam()->getRealTimePoints().size(), 0);
}

TEST (RealTimePoints, ACurveLeftAtRestIsTheOneThatWouldBeBuiltAgain)
{
    RealTimePoints points;
    points.reserve (64);
    // Copies the curve, because the pointer leads to memory that belongs to the points and the
    // next build may overwrite it.
    const auto build = [&points] (int numSamples, float restingValue)
    {
        const auto* curve = points.buildCurve (numSamples, 48000, restingValue);
        return std::vector<float> (curve, curve + numSamples);
    };

    // This first build moves the curve to 0.5 and leaves it at rest there. Its result is not
    // needed.
    build (64, 0.5f);
    EXPECT_EQ (build (64, 0.5f), std::vector<float> (64, 0.5f));
    EXPECT_EQ (build (1000, 0.5f), std::vector<float> (1000, 0.5f)) << "a longer block than the one that rested";

    const auto ramp = build (64, 1.0f);
    // The ramp starts from the resting 0.5 and covers the other 0.5 in 24 samples, so the first
    // sample is about 0.521.
    EXPECT_NEAR (ramp[0], 0.5f + 0.5f / 24.0f, 1.0e-6f) << "a new value without a point ramps";
    EXPECT_EQ (ramp[63], 1.0f);

    build (64, 0.0f);
    // The two zeros compare as equal, so a test by == would return the old curve. Only the sign
    // bit tells them apart.
    EXPECT_TRUE (std::signbit (build (64, -0.0f)[0])) << "a zero of the other sign";

    points.add ({ 0.25f, 10.0 });
    const auto moved = build (64, 0.25f);
    // The resting value alone would start a ramp at sample 0. The 0 at sample 9 shows that the
    // point at sample 10 was used.
    EXPECT_EQ (moved[9], 0.0f);
    EXPECT_NEAR (moved[10], 0.25f / 24.0f, 1.0e-6f);
    EXPECT_EQ (moved[63], 0.25f) << "a point that arrives while the curve rests";
}

TEST (ObjectWithParamArray, MirrorsAnotherListWithoutItsEnabledAndLetsGoOfTheOneBefore)
{
    ObjectWithParamArray mirror, first, second;

    for (const auto* name : { "Gain", "Mix", "Tone" })
        first.addParam (name);

    for (const auto* name : { "Enabled", "Drive", "Size" })
        second.addParam (name);

    mirror.linkToOtherParamArray (&first);
    // Linking again must undo the first link completely, which the check on first below relies on.
    mirror.linkToOtherParamArray (&second);

    for (auto* parameter : mirror.getParams())
        parameter->setParamValue (1.0f);

    // "Enabled" is skipped, so index 0 of the mirror is index 1 of the second list.
    EXPECT_EQ (mirror.param (0).getName(), "Drive");
    // Setting all of the mirror's parameters to 1 must leave "Enabled" at 0, because it has no
    // counterpart there.
    EXPECT_EQ (second.valueOf (0), 0.0f);
    EXPECT_EQ (second.valueOf (2), 1.0f);
    // The first list gave three parameters and the second gives two. A third one left over would
    // have set "Tone" to 1.
    EXPECT_EQ (first.valueOf (2), 0.0f);
    // An index far beyond the list still gives a parameter, named after that index, and not null.
    EXPECT_EQ (mirror.getMidiParam (40)->getName(), "Parameter40");
}

} // namespace spinroll::test
