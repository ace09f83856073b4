/*
 * Checks the values that modulators produce, in two ways. One plays audio through a gain effect,
 * works each modulator's value back from the output level and compares it with a formula in
 * seconds, then repeats this on a processor restored from saved state. The other runs a modulator
 * by hand on a single state record at 1000 samples a second, with the input level and host
 * position set by the test. That record carries its time and last value from run to run, so the
 * order of the calls within a test matters.
 */
#include "dsp/WaveGenerator.h"
#include "effects_host/ChainFixture.h"
#include "modulation/ADSRMod.h"
#include "modulation/CurveMod.h"
#include "modulation/EnvFollMod.h"
#include "modulation/MetaMod.h"
#include "modulation/MidiMod.h"
#include "modulation/SeqMod.h"
#include "modulation/WaveGenMod.h"

namespace spinroll::test
{
namespace
{
using Phase = ADSRMod::EnvPhase;
constexpr auto twoPi = juce::MathConstants<double>::twoPi;

// Other kinds give a null pointer here and pass at once; an LFO is held back until its generator
// reports that it is ready.
void waitForWave (AutoMod& mod)
{
    deliverMessages();

    const auto* lfo = dynamic_cast<WaveGenMod*> (&mod);
    EXPECT_TRUE (waitUntil ([lfo] { return lfo == nullptr || lfo->getWaveGenerator()->isReady(); }));
}

void setTimes (ADSRMod& envelope, float attack, float decay, float release)
{
    envelope.getAttackParam().setParamValue (attack);
    envelope.getDecayParam().setParamValue (decay);
    envelope.getReleaseParam().setParamValue (release);
}

/** Runs modulators by hand, at 1000 samples a second so that a sample is a millisecond. */
class Modulator : public testing::Test
{
protected:
    Modulator() { shared->setRateAndBlockSize (1000.0, 64); }

    // Processes one block of any length with a fixed input level. Adding the state again on later
    // calls doesn't register it twice. The returned span looks into the shared state, so read it
    // before the next run.
    std::span<const float> run (AutoMod& mod, int numSamples, float level = 0.0f)
    {
        mod.addState (state);
        state->blockLength = numSamples;
        state->inputLevel = level;
        mod.processAutomation (state);
        return state->getValues();
    }

    // The play head exists just for this call, so the transport has to take its values here. At
    // the default 120 bpm a quarter note lasts 0.5 s and a measure of four beats 2 s.
    void setHost (double quarterNotes, double bpm = 120.0, int beats = 4)
    {
        TestPlayHead host;
        host.ppq = quarterNotes;
        host.bpm = bpm;
        host.timeSignature.numerator = beats;
        shared->getTransport().updateFromDAW (&host);
    }

    juce::SharedResourcePointer<MySharedData> shared;
    AutoMod::ModState::Ptr state { new AutoMod::ModState() };
};

/** The input is loud for a while and then quiet. */
constexpr double loudSeconds = 0.5;
constexpr float loudLevel = 0.6f;
constexpr float quietLevel = 0.01f;

struct Shaping
{
    const char* name;
    ModType kind;
    std::function<void (AutoMod&)> setUp;
    // The modulator's value before depth is applied, with seconds counted from the moment it is
    // switched on.
    std::function<double (double seconds)> expected;
};

// Levels from -60 to 0 dB map to 0 to 1, so 0.6 gives about 0.926 and 0.01 gives 0.333. The value
// rises with a time constant of 0.1 s, and goes on rising through the 0.05 s hold after the input
// drops. From 0.55 s it falls with a constant of 0.2 s: at 0.75 s it is about 0.333 + 0.589 *
// 0.368 = 0.55.
double followerAt (double t)
{
    const auto loud = 1.0 + toDecibels (loudLevel) / 60.0, quiet = 1.0 + toDecibels (quietLevel) / 60.0;
    const auto releaseStart = loudSeconds + 0.05;
    const auto risen = loud * (1.0 - std::exp (-std::min (t, releaseStart) / 0.1));
    return t < releaseStart ? risen : quiet + (risen - quiet) * std::exp (-(t - releaseStart) / 0.2);
}

// Rises for 0.2 s, decays for 0.1 s to a sustain of 0.5 and releases over 0.2 s once the input
// drops. At 0.25 s it gives 0.75, and at 0.6 s 0.25.
double envelopeAt (double t)
{
    if (t > loudSeconds)
        return std::max (0.0, 0.5 - 0.5 * (t - loudSeconds) / 0.2);

    return t < 0.2 ? t / 0.2 : std::max (0.5, 1.0 - 0.5 * (t - 0.2) / 0.1);
}

const std::vector<Shaping> shapings {
    { "ADSR", ModType::adsr, [] (AutoMod& mod) { setTimes (dynamic_cast<ADSRMod&> (mod), 200.0f, 100.0f, 200.0f); },
      envelopeAt },
    { "LFO", ModType::lfo,
      [] (AutoMod& mod)
      {
          dynamic_cast<WaveGenMod&> (mod).getFreqParam().setParamValue (2.0f);
          // An amplitude of 80 is the full swing in per cent of the range from -0.5 to 0.5, so the
          // peak at 0.125 s is 0.4.
          dynamic_cast<WaveGenMod&> (mod).getAmpParam().setParamValue (80.0f);
      },
      [] (double t) { return 0.4 * std::sin (twoPi * 2.0 * t); } },
    { "Follower", ModType::envelopeFollower,
      [] (AutoMod& mod)
      {
          auto& follower = dynamic_cast<EnvFollMod&> (mod);
          follower.getAttackParam().setParamValue (100.0f);
          follower.getReleaseParam().setParamValue (200.0f);
          follower.getHoldParam().setParamValue (50.0f);
      },
      followerAt },
    { "Sequencer", ModType::sequencer,
      [] (AutoMod& mod)
      {
          // The steps at 0.25 and 0.75 become 1 and -1 and the two others stay at 0. Joined by
          // straight lines over a cycle of 1 s, they make the triangle wave below.
          auto& sequencer = dynamic_cast<SeqMod&> (mod);
          sequencer.getStepsParam().setParamValue (4.0f);
          sequencer.getLengthParam().setParamValue (0.5f);
          sequencer.setAutomationData (0.25f, 1.0f);
          sequencer.setAutomationData (0.75f, -1.0f);
      },
      [] (double t) { return 4.0 * std::asin (std::sin (twoPi * t)) / twoPi; } },
    { "Curve", ModType::curve,
      [] (AutoMod& mod)
      {
          // The node sits a quarter of the way into 800 ms, so the peak comes at 0.2 s, and half
          // depth makes it 0.5. The value then stays there past 0.8 s, because this mode doesn't
          // start the curve again.
          auto& curve = dynamic_cast<CurveMod&> (mod);
          curve.getRateParam().setParamValue (800.0f);
          curve.getDepthParam().setParamValue (0.5f);
          curve.getLoopModeParam().setParamValue (0.0f);
          curve.getCurve().addNode (0.25f, 1.0f);
      },
      [] (double t) { return 0.5 * std::min (1.0, t / 0.2); } },
    { "Meta", ModType::meta, [] (AutoMod& mod) { dynamic_cast<MetaMod&> (mod).getMetaParam().setParamValue (-50.0f); },
      [] (double) { return -0.5; } },
    { "Midi", ModType::midi, [] (AutoMod&) {}, [] (double) { return 0.0; } },
};

/** Reads the modulator's value back from what the gain effect does to the last sample of each block. */
void expectShaping (ChainProcessor& processor, const Shaping& shaping, double rate, float baseDecibels, float depth)
{
    // Modulation moves the parameter along its skewed travel, not in decibels. From -18 dB, at
    // about 0.264, a full modulator at depth 0.1 goes to 0.364, which is about -9.4 dB.
    juce::NormalisableRange<double> travel (-100.0, 24.0);
    travel.setSkewForCentre (0.0);

    const auto mod = processor.slot().getInternalPlugin()->getMod (0);
    ASSERT_EQ (mod->getType(), shaping.kind);
    waitForWave (*mod);

    TestHost host (processor, rate, 512);
    // The chain first settles on a quiet input with the modulator off, so that switching it on
    // marks time zero for the formula.
    mod->setEnabled (false);
    host.render (constant (quietLevel, 0.3, rate));
    mod->setEnabled (true);
    host.takeAllocationCount();

    int position = 0;

    for (const auto level : { loudLevel, quietLevel })
    {
        for (int block = 0, end = position + toSamples (loudSeconds, rate); position < end; ++block)
        {
            // Covers an empty block, a single sample and one far longer than the 512 the host was
            // built with. The cut to the remaining length makes the input level change exactly at
            // the half second.
            constexpr std::array lengths { 512, 1, 0, 333, 2500, 64, 37 };
            const auto length = std::min (lengths[static_cast<size_t> (block) % lengths.size()], end - position);
            host.setBlockSizes ({ std::max (length, 1) });
            const auto output = host.render (Signal (static_cast<size_t> (length), level));
            position += length;

            // Also keeps back() away from an empty output.
            if (length >= 30)
            {
                // Output divided by input is the gain, and its distance from the base along the
                // travel, divided by the depth, is the modulator's value. The position has already
                // moved on, so it gives the time of the block's end.
                const auto moved =
                    travel.convertTo0to1 (toDecibels (output.back() / level)) - travel.convertTo0to1 (baseDecibels);
                ASSERT_NEAR (moved / depth, shaping.expected (position / rate), 0.02)
                    << "at " << position / rate << " s";
            }
        }
    }

    host.setBlockSizes ({ 512 });
    // Drops what was counted while block sizes were changing, so the check covers the steady
    // blocks that follow.
    host.takeAllocationCount();
    host.render (constant (loudLevel, 0.1, rate));
    EXPECT_EQ (host.takeAllocationCount(), 0);
}
} // namespace

TEST (ModulatedGain, EachKindShapesTheAudioAtEveryRateAndAgainAfterALoad)
{
    constexpr float baseDecibels = -18.0f, depth = 0.1f;

    for (const auto& shaping : shapings)
    {
        for (const double rate : { 44100.0, 96000.0 })
        {
            SCOPED_TRACE (juce::String (shaping.name) + " at " + juce::String (rate));

            ChainProcessor source;
            auto& effect = source.loadGain (baseDecibels);
            effect.setMod (0, shaping.kind);
            shaping.setUp (*effect.getMod (0));
            effect.param (0).getParam()->setModScalar (0, depth);
            expectShaping (source, shaping, rate, baseDecibels, depth);

            ChainProcessor restored;
            // Nothing is set up by hand on this processor, so the kind, settings, curve data and
            // depth must all come from the saved state.
            restore (restored, stateOf (source));
            restored.settle();
            ASSERT_TRUE (restored.slot().isLoaded());
            expectShaping (restored, shaping, rate, baseDecibels, depth);
        }
    }
}

TEST_F (Modulator, HistoryKeepsTheNewestBlockEndsOfARegisteredRecord)
{
    MetaMod meta;
    run (meta, 4000);
    meta.addState (state);
    EXPECT_EQ (meta.getNumActiveStates(), 1);

    for (int i = 1; i <= 90; ++i)
    {
        meta.getMetaParam().setParamValue (static_cast<float> (i));
        EXPECT_EQ (run (meta, 8).size(), 8u);
    }

    // Of the 90 values from 0.01 to 0.9 the newest 70 are left, which is why the oldest is 0.21.
    EXPECT_NEAR (meta.getLatestData().getFirst(), 0.21f, 1.0e-5f);
    EXPECT_NEAR (meta.getLatestData().getLast(), 0.9f, 1.0e-5f);

    meta.removeState (state);
    meta.getMetaParam().setParamValue (0.0f);
    // Called directly, because run() would register the state again. An unregistered state must
    // leave the display at 0.9.
    meta.processAutomation (state);
    EXPECT_NEAR (meta.getDisplayState().value, 0.9f, 1.0e-5f);
}

TEST_F (Modulator, EnvelopeIgnoresALevelAtItsThresholdAndRetriggersFromZero)
{
    ADSRMod envelope;
    setTimes (envelope, 100.0f, 100.0f, 100.0f);

    // Exactly 0.5 is neither above nor below the threshold: it doesn't start the envelope here,
    // and two lines further down it doesn't release one that is rising.
    EXPECT_EQ (run (envelope, 50, 0.5f).back(), 0.0f);
    EXPECT_NEAR (run (envelope, 80, 0.6f).back(), 0.8f, 0.002f);
    EXPECT_NEAR (run (envelope, 10, 0.5f).back(), 0.9f, 0.002f);
    // Half of the 100 ms release takes 0.9 down to 0.45. The next rise begins at 0.01, one sample
    // up from zero, and not from 0.45.
    EXPECT_NEAR (run (envelope, 50, 0.4f).back(), 0.45f, 0.002f);
    EXPECT_NEAR (run (envelope, 10, 0.6f).front(), 0.01f, 0.002f);
    EXPECT_EQ (run (envelope, 200, 0.0f)[150], 0.0f);
    EXPECT_FALSE (envelope.isPlaying());
}

TEST_F (Modulator, EnvelopeDrivenDirectlyResumesFromItsLevel)
{
    ADSRMod envelope;
    envelope.setSampleRate (1000);
    setTimes (envelope, 100.0f, 100.0f, 100.0f);

    auto block = stereo (Signal (600, 1.0f));
    envelope.applyToBlock (block);
    EXPECT_TRUE (block.hasBeenCleared());

    envelope.startPlaying (true);
    EXPECT_FLOAT_EQ (envelope.getValueAfter (500), 0.5f);
    envelope.stopPlaying (true);
    EXPECT_NEAR (envelope.getValueAfter (49), 0.25f, 0.002f) << "the release starts one per cent in";
    // A second stop doesn't start the release over. It goes on from half to 0.6 of the way, giving
    // 0.5 * 0.4 = 0.2, where a fresh one from 0.25 would give 0.225.
    envelope.stopPlaying (true);
    EXPECT_NEAR (envelope.getValueAfter (10), 0.2f, 0.002f);
    // Without the reset the attack climbs on from 0.2, so ten samples bring it to about 0.3
    // instead of 0.1.
    envelope.startPlaying (false);
    EXPECT_NEAR (envelope.getValueAfter (10), 0.305f, 0.01f);

    envelope.setDecayEnabled (false);
    // This slope squares the attack, so halfway up the value is 0.5 * 0.5 = 0.25. With the decay
    // off, the envelope drops straight from its peak to the sustain of 0.5.
    envelope.getAttackSlopeParam().setParamValue (100.0f);
    envelope.startPlaying (true);
    block = stereo (Signal (600, 1.0f));
    envelope.applyToBlock (block);
    EXPECT_NEAR (block.getSample (1, 49), 0.25f, 0.002f);
    EXPECT_FLOAT_EQ (block.getSample (0, 105), 0.5f);

    envelope.getAttackParam().setQProps (QuantizeType::beat, { 0.25f, 4.0f });
    envelope.getAttackParam().setBeatQuant (BeatQuantizations::straight);
    envelope.getAttackParam().setParamValue (1.0f);
    EXPECT_NEAR (envelope.getEnvelopeAtTime (Phase::attack, 1000.0f), 0.25f, 0.002f)
        << "half of a measure of two seconds";
}

// With 16 steps in 128 entries a step is 8 entries long, so entry 10 is a quarter of the way from
// entry 8. Towards the next step that gives 0.5 - 0.25 * 1.0 = 0.25, and towards the maximum 0.5 +
// 0.25 * 0.5 = 0.625. In the zero case the last setting of 0.5 halves the move from 0.5 to 0.375,
// giving 0.4375. With -0.5 as the third setting, the value hasn't left the step yet at this point.
TEST (StepTable, TransitionsFollowTheirShapeAndDestination)
{
    using Shape = StepTable::Shape;
    using To = StepTable::Destination;

    // A quarter of the way from a step of 0.5, which comes after one of 0.1 and before one of -0.5.
    const std::pair<StepTable::Settings, float> cases[] {
        { { 16, Shape::linear, To::next }, 0.25f },
        { { 16, Shape::linear, To::previous }, 0.4f },
        { { 16, Shape::linear, To::maximum }, 0.625f },
        { { 16, Shape::linear, To::minimum }, 0.125f },
        { { 16, Shape::linear, To::zero, 0.0f, 0.5f }, 0.4375f },
        { { 16, Shape::linear, To::next, -0.5f }, 0.5f },
        { { 16, Shape::bezier, To::next, 1.0f }, 0.5f - 0.475f },
        { { 16, Shape::quad, To::next, 1.0f }, 0.5f - (0.75f * 0.475f + 0.25f * 0.025f) },
        { { 16, Shape::exponential, To::next, 1.0f }, 0.5f - 1.0f / 256.0f },
    };

    for (const auto& [settings, expected] : cases)
    {
        StepTable table;
        table.setEntry (0, 0.1f);
        table.setEntry (8, 0.5f);
        table.setEntry (16, -0.5f);
        // Setting entries fills in just the starts of the steps; this call works out the values
        // between them.
        table.rebuildTransitions (settings);
        EXPECT_NEAR (table.getEntry (10), expected, 1.0e-5f);
    }

    // Five steps start at multiples of 25.6, rounded down. Position 0.399999 counts as 0.4 and
    // gives step 2 at entry 51, so a small rounding error doesn't fall back to step 1.
    for (const auto& [position, key] : { std::pair (0.2, 25), { 0.399999, 51 }, { 0.7, 76 }, { 0.99, 102 } })
        EXPECT_EQ (StepTable::getKeyIndex (position, 5), key);
}

TEST_F (Modulator, SequencerStrokeFillsTheShorterWayRound)
{
    SeqMod sequencer;
    EXPECT_EQ (sequencer.getStepsParam().getParamValue(), 16.0f);

    const auto stroke = [&] (int fromEntry, int toEntry)
    {
        sequencer.clearAutomation (0.0f);
        sequencer.setGesturing (true);
        sequencer.setAutomationData (static_cast<float> (fromEntry) / 128.0f, 0.0f);
        sequencer.setAutomationData (static_cast<float> (toEntry) / 128.0f, 1.0f);
        sequencer.setGesturing (false);
        // Returns a copy, so a later stroke doesn't change a table that is still being checked.
        return sequencer.getTable();
    };

    const auto table = stroke (16, 48);
    // A step takes the stroke's value at its last entry. For the step from 24 to 31 that is (31 -
    // 16) / 32 = 15/32.
    EXPECT_FLOAT_EQ (table.getEntry (24), 15.0f / 32.0f);
    EXPECT_FLOAT_EQ (table.getEntry (32), 23.0f / 32.0f);
    EXPECT_FLOAT_EQ (table.getEntry (40), 31.0f / 32.0f);

    // From 120 to 8 is 16 entries through the end of the table but 112 through its middle, so
    // entry 64 must stay untouched in both directions.
    for (const auto& wrapped : { stroke (120, 8), stroke (8, 120) })
    {
        EXPECT_GT (wrapped.getEntry (0), 0.0f);
        EXPECT_EQ (wrapped.getEntry (64), 0.0f);
    }
}

TEST_F (Modulator, SequencerAndLfoFollowTheHostAndSurviveOneWithoutBeats)
{
    SeqMod sequencer;
    sequencer.setAutomationData (0.5f, -0.5f);
    sequencer.getSyncParam().setParamValue (1.0f);
    sequencer.getRangeParam().setParamValue (0.0f);
    // Six quarter notes in measures of three are two measures, which lands on the step at 0.5.
    // Range 0 maps -1 to 1 onto 0 to 1, so -0.5 reads as 0.25.
    setHost (6.0, 120.0, 3);
    EXPECT_EQ (std::ranges::count (run (sequencer, 100), 0.25f), 100);

    WaveGenMod lfo;
    lfo.getFreqParam().setParamValue (2.0f);
    lfo.getAmpParam().setParamValue (100.0f);
    lfo.getSyncParam().setParamValue (1.0f);
    waitForWave (lfo);
    // 10.25 quarter notes are 5.125 s, or 10.25 cycles at 2 Hz, so the run starts on the peak. Its
    // 125 samples are another quarter cycle, which leaves the phase at half a turn.
    setHost (10.25);
    EXPECT_NEAR (run (lfo, 125).front(), 0.5f, 0.01f);
    EXPECT_NEAR (lfo.getWaveGenerator()->getDisplayPhase(), twoPi / 2.0, 0.01);
    EXPECT_NEAR (lfo.getWaveGenerator()->getAngleDelta(), twoPi / 500.0, 1.0e-6);

    lfo.getPhaseParam().setParamValue (90.0f);
    lfo.getRangeParam().setParamValue (0.0f);
    lfo.getFreqParam().setBeatQuant (BeatQuantizations::straight);
    lfo.getFreqParam().setParamValue (0.5f);
    // A tempo and measure of zero must still give a usable cycle. The phase of 90 degrees starts
    // it at the top, and 500 samples later it is at the bottom, which range 0 puts at 0.
    setHost (0.0, 0.0, 0);
    EXPECT_NEAR (run (lfo, 501).front(), 1.0f, 0.01f);
    EXPECT_NEAR (state->lastValue, 0.0f, 0.01f) << "half of a cycle of one second";

    sequencer.getSyncParam().setParamValue (0.0f);
    // The LFO runs used the same state, so its counter goes back to zero. Sample 1001 is then one
    // second in, on the step at 0.5.
    state->sampleCounter = 0;
    EXPECT_NEAR (run (sequencer, 1001).back(), 0.25f, 0.01f);
}

TEST_F (Modulator, SequencerRecordsAGestureAndPutsTheParameterBack)
{
    MidiParam knob ("Knob");
    knob.setParamValue (0.25f);

    SeqMod sequencer;
    sequencer.setRecording (&knob);
    knob.startGesture();
    knob.setParamValue (0.75f);
    run (sequencer, 500);
    run (sequencer, 500);
    EXPECT_TRUE (knob.getParam()->isRecording());

    knob.endGesture();
    run (sequencer, 500);
    sequencer.setRecording (nullptr);

    EXPECT_FLOAT_EQ (knob.getParamValue(), 0.25f);
    EXPECT_FALSE (knob.getParam()->isRecording());
    // What is recorded is the distance from the knob's value before the gesture, 0.75 - 0.25 =
    // 0.5. The position at 0.75 comes after the gesture and holds 0.
    EXPECT_FLOAT_EQ (sequencer.getAutoVal (0.375f), 0.5f);
    EXPECT_FLOAT_EQ (sequencer.getAutoVal (0.75f), 0.0f);
}

TEST_F (Modulator, LoopingCurveKeepsItsSpeedAfterHoursAndRestartsOnlyOnARise)
{
    CurveMod mod;
    mod.getRateParam().setParamValue (1000.0f);
    const double length = mod.getRateParam().getParamValue();

    shared->setRateAndBlockSize (96000.0, 64);
    // Ten hours in milliseconds, a whole number of cycles. A float of this size moves in steps of
    // 4 ms, while a sample is about 0.01 ms, so time kept as a float would stand still.
    state->time = 36000.0 * length;
    EXPECT_NEAR (run (mod, 2400, 0.4f).back(), 0.025f, 1.0e-4f);
    // Going from 0.4 to 0.6 crosses the threshold and restarts the curve. The 0.7 below is above
    // it already, so the curve runs on, 2400 samples or 25 ms in.
    EXPECT_EQ (run (mod, 2400, 0.6f).front(), 0.0f);
    EXPECT_NEAR (run (mod, 1, 0.7f).front(), 0.025f, 1.0e-4f);
}

TEST_F (Modulator, DamagedScenesLoadWithinBounds)
{
    Curve curve;

    for (const auto& [stored, loaded] : { std::pair (-5, 0), { 3, 3 }, { 2000000000, Curve::maxNodes } })
    {
        // Just the first node is stored, and its x is not a number. The count is held between 0
        // and maxNodes, and even an empty curve must give a finite value.
        curve.loadScene ({ "curve", { { "numPts", stored } }, { { "pt0", { { "x", std::nan ("") } } } } });
        EXPECT_EQ (std::ssize (curve.getNodes()), loaded);
        EXPECT_TRUE (std::isfinite (curve.getValueAt (0.3f, false)));
    }

    juce::Array<juce::var> entries;
    // More entries than the table's 128, each beyond the range, so the values are held at 1. Text
    // in place of the list then resets the table to 0 instead of keeping the old entries.
    entries.insertMultiple (0, 7.0, 200);
    SeqMod sequencer;
    sequencer.loadScene ({ "mod0", { { "autoData", entries } } });
    EXPECT_EQ (sequencer.getAutoVal (0.9f), 1.0f);
    sequencer.loadScene ({ "mod0", { { "autoData", "text" } } });
    EXPECT_EQ (sequencer.getAutoVal (0.9f), 0.0f);

    EnvFollMod follower;
    // The minimum lies above the maximum here. The low edge must end at -40, and the follower's
    // output must stay finite.
    follower.loadScene ({ "mod0", { { "envRange_min", -20.0 }, { "envRange_max", -40.0 } } });
    EXPECT_EQ (follower.getWindowLow(), -40.0f);
    EXPECT_TRUE (allFinite (run (follower, 100, 0.01f)));
}

TEST_F (Modulator, MidiKindShapesALevelThroughItsSavedCurve)
{
    MidiMod source (MidiMod::MidiType::note, nullptr);
    auto first = source.getCurve().getNodes().front();
    first.curve_y = 1.0f;
    source.getCurve().updateNode (first);

    juce::ValueTree scene ("mod0");
    source.saveScene (scene);
    // Saving twice into one tree must leave a single child instead of adding a second.
    source.saveScene (scene);
    EXPECT_EQ (scene.getNumChildren(), 1);

    MidiMod loaded;
    loaded.loadScene (scene);
    EXPECT_EQ (loaded.getSource(), MidiMod::MidiType::note);
    // The saved bend lifts the middle of the straight line from 0.5 to 0.75, so this value shows
    // that the curve came through the load.
    EXPECT_FLOAT_EQ (run (loaded, 4, 0.5f).back(), 0.75f);
}
} // namespace spinroll::test
