/*
 * Tests the tempo-synced repeaters, the gate and their step sequencer by recording a ramp whose
 * value at a sample is its position divided by the measure. A repeated sample therefore tells
 * where in the recording it was read, and the slope between two samples tells the speed. The rigs
 * mute the dry path, so what they return comes from the effect alone. Rendering advances the
 * effect's time, so a test depends on the order of its renders and parameter changes.
 */
#include "effects/TempoRig.h"
#include "effects/time/GaterProcessor.h"
#include "effects/time/GlitchProcessor.h"
#include "effects/time/GrainProcessor.h"
#include "effects/time/StutterProcessor.h"

namespace spinroll::test
{
namespace
{
using Stutter = StutterProcessor;
using Glitch = GlitchProcessor;

constexpr int eighth = measure / 8, sixteenth = measure / 16;
// In units of the clock, 0.0005 of a measure of 96000 samples allows a read position to be 48
// samples out.
constexpr double clockTolerance = 0.0005;

/** A stutter that has recorded a bar of the clock, and is heard alone. */
struct StutterRig : TempoRig<Stutter>
{
    explicit StutterRig (int blockSize = 512)
        : TempoRig ([] (Stutter& stutter) { stutter.getThruNode().mute.setParamValue (1.0f); }, blockSize)
    {
        render (clockSignal (0, measure));
    }
};

/** Where the faded edges of the repetitions meet. */
std::vector<int> findEdges (const Signal& output)
{
    std::vector<int> edges;

    // The search skips the first grain's own fade-in and has i - 1 in range from the start. The
    // strict comparison on the left and the loose one on the right make a flat run of zeros count
    // once, at its first sample. It needs a recording well above 0.02 away from the edges.
    for (size_t i = 4000; i + 1 < output.size(); ++i)
        if (output[i] < 0.02f && output[i] < output[i - 1] && output[i] <= output[i + 1])
            edges.push_back (static_cast<int> (i));

    return edges;
}

/** The repeat alone, unfiltered and with an envelope that releases in 5 s. Only one step fires. */
struct GlitchRig : TempoRig<Glitch>
{
    static constexpr int blockSize = 500; // Steps then fall exactly on the ends of blocks.

    // The probability is set only after the recording is rendered. Set earlier, step 4 would
    // already fire in the first measure, before there is a bar to repeat. Steps count on through
    // two measures while the table has 16 entries, so step 20 uses entry 4.
    GlitchRig (int step, const std::vector<std::pair<int, float>>& values)
        : TempoRig (
            [&] (Glitch& glitch)
            {
                glitch.getDryStrip().mute.setParamValue (1.0f);
                glitch.getFilter().setFilterOrder (0);
                glitch.param (Glitch::decay).setParamValue (0.0f);
                glitch.param (Glitch::length).setParamValue (1.0f / 16.0f);
                glitch.param (Glitch::envelopeAttack).setParamValue (0.0f);
                glitch.param (Glitch::envelopeSustain).updateValue (1.0f, true);
                glitch.param (Glitch::envelopeRelease).setParamValue (5000.0f);

                // The test's own values come last so that they can replace the settings above,
                // such as decay or length.
                for (const auto& [index, value] : values)
                    glitch.param (index).setParamValue (value);
            },
            blockSize),
          now (measure + step * sixteenth - blockSize)
    {
        render (clockSignal (0, now));
        effect.getSequencer().setProbability (step % 16, 1.0f);
    }

    /** From the start of the block in which the step fires. */
    Signal renderRepeat (int numSamples) { return render (clockSignal (now, now + numSamples)); }

    // One block before the step is due. With step 4 this is 96000 + 24000 - 500 = 119500, and the
    // repeat starts at the first sample of that block.
    const int now;
};
} // namespace

TEST (Stutter, RepeatsAGrainOneSampleLongerThanSizeFromTheSnappedPosition)
{
    // The grid is an eighth of the bar, yet the change from 4/8 to 5/8 lies between 59 and 61 %,
    // not at the midpoint of 56.25 %.
    for (const auto& [percent, start] : { std::pair { 59.0f, 0.5 }, { 61.0f, 0.625 } })
    {
        StutterRig rig;
        rig.set (Stutter::position, percent);
        const auto output = rig.render (silence (0.8));

        EXPECT_EQ (findEdges (output), (std::vector { eighth + 1, 2 * (eighth + 1), 3 * (eighth + 1) }));
        // This is read in the second repetition, 6000 samples past its edge: for a start of 0.5
        // the clock gives 0.5 + 0.0625.
        EXPECT_NEAR (output[eighth + 1 + 6000], start + 6000.0 / measure, clockTolerance);
        EXPECT_NEAR (output[eighth + 1 + 24], 0.5 * start, 0.001) << "half way up an edge of 1 ms";
        // The parameter itself takes the snapped value, 50 or 62.5, not the one that was set.
        EXPECT_NEAR (rig.effect.valueOf (Stutter::position), 100.0 * start, 0.01);
    }
}

TEST (Stutter, MovesOncePerRepetitionInTimeWhateverTheBlockSize)
{
    // A repetition of 12001 samples is a multiple of neither size, so the moves have to happen
    // inside blocks, with 64 far shorter than a grain and 2048 spanning the edge.
    for (const int blockSize : { 64, 2048 })
    {
        StutterRig rig (blockSize);
        rig.set (Stutter::move, 1.0f);
        rig.effect.startGrain (measure / 2);
        const auto output = rig.render (silence (0.8));

        EXPECT_EQ (findEdges (output), (std::vector { eighth + 1, 2 * (eighth + 1), 3 * (eighth + 1) }));

        // The start advances by one grain size per pass: the third pass reads 0.5 + 0.25 + 0.0625
        // = 0.8125 at its middle.
        for (int pass = 0; pass < 3; ++pass)
            EXPECT_NEAR (output[(size_t) (pass * (eighth + 1) + 6000)], 0.5 + pass * 0.125 + 0.0625, clockTolerance);
    }
}

TEST (Stutter, LiveModeTakesThePresentWindowFromTheSnapshotAndGatesTheInput)
{
    TempoRig<Stutter> rig;
    rig.effect.setLiveMode (true);
    rig.effect.setGateEnabled (true);
    rig.set (Stutter::engaged, 0.0f);
    rig.render (clockSignal (0, measure));
    // After 0.55 s the write position is 26400, inside the eighth that runs from 24000 to 36000.
    // That window now holds -0.5 at its beginning and the old clock after it, so a grain taken
    // from the live bar would show -0.5 at sample 1500.
    rig.render (constant (-0.5f, 0.55));
    rig.set (Stutter::engaged, 1.0f);

    const auto output = rig.render (constant (-0.5f, 0.3));
    EXPECT_EQ (rig.effect.getGrainStart(), measure / 4);
    EXPECT_NEAR (output[1500], 0.25 + 1500.0 / measure, clockTolerance) << "the bar before, not the half-written one";

    // Disengaging must give the input back at its own level, untouched by the 6 dB on the
    // stutters. The first 0.1 s is left out for the fades.
    rig.set (Stutter::stutters, 6.0f);
    rig.set (Stutter::engaged, 0.0f);
    EXPECT_LT (largestDifference (slice (rig.render (constant (0.1f, 0.3)), 0.1, 0.3), constant (0.1f, 0.2)), 1.0e-4);
}

TEST (Stutter, PitchesTheGrainAndMayCoverTwiceTheBar)
{
    // At 24 semitones the grain is read at four times the speed, so half a bar of output covers 4
    // x 0.5 = 2 bars of recording and has to wrap round.
    for (const auto& [semitones, size] : { std::pair { -12.0f, 0.125f }, { 12.0f, 0.125f }, { 24.0f, 0.5f } })
    {
        StutterRig rig;
        // Two seconds replace the whole bar, and 200 Hz fits 400 whole cycles into it, so the tone
        // runs on smoothly where the reading wraps.
        rig.render (sine (200.0, 2.0));
        rig.set (Stutter::grainSize, size);
        rig.set (Stutter::pitch, semitones);

        EXPECT_NEAR (dominantFrequency (slice (rig.render (silence (1.0)), 0.3, 1.0)),
                     200.0 * std::exp2 (semitones / 12.0), 1.0);
    }
}

TEST (Stutter, DynamicsBringTheGrainToTheInputsLevel)
{
    StutterRig rig;
    // The recording holds 0.1 and the dry path is muted, so an output of 0.3 can only be the grain
    // raised threefold.
    rig.render (constant (0.1f, 2.0));
    rig.effect.startGrain (measure / 2);
    rig.effect.setDynamicsEnabled (true);

    EXPECT_NEAR (rig.render (constant (0.3f, 0.45)).back(), 0.3, 0.005);
}

TEST (Stutter, KeepsPlayingItsRecordingThroughATempoRamp)
{
    StutterRig rig;
    rig.effect.startGrain (measure / 2);
    // About 75 blocks of 512 samples bring the tempo down by some 15 BPM, so the bar's length
    // keeps changing while the grain plays. A recording cleared on such a change would pull the
    // mean below one half.
    rig.bpmPerBlock = -0.2;

    EXPECT_GT (mean (slice (rig.render (silence (0.8)), 0.1, 0.8)), 0.5);
}

TEST (Stutter, MoveResetsToZero)
{
    Stutter stutter;
    auto& move = stutter.param (Stutter::move);
    move.setParamValue (2.0f);
    // The default goes through the unskewed scale and back, and has to land on exactly 0, not
    // merely near it.
    move.updateValue (move.getUnskewedValue (move.getDefaultValue()), true);
    EXPECT_EQ (move.getParamValue(), 0.0f);
}

TEST (Stutter, AddsNothingOnceDisengagedEvenWithItsLevelRaised)
{
    StutterRig rig;
    rig.set (Stutter::stutters, 6.0f);
    rig.effect.startGrain (measure / 2);
    EXPECT_GT (peak (rig.render (silence (0.5))), 1.0) << "a clock past one half, raised by 6 dB";

    rig.set (Stutter::engaged, 0.0f);
    const auto after = rig.render (silence (1.0));
    EXPECT_TRUE (allFinite (after));
    EXPECT_EQ (peak (slice (after, 0.1, 1.0)), 0.0) << "the grain fades out, and its last block is not added again";
}

TEST (GrainRepeater, RecordsTheBarAndPassesOrSilencesTheInput)
{
    TempoRig<GrainProcessor> rig;
    EXPECT_LT (largestDifference (rig.render (constant (0.25f, 0.5)), constant (0.25f, 0.5)), 1.0e-4);
    EXPECT_EQ (rig.effect.getBarWritePosition(), 24000);
    EXPECT_NEAR (rig.effect.getBarRecording().getRMSLevel (1, 1000, 20000), 0.25, 1.0e-3);
    EXPECT_EQ (rig.effect.getBarRecording().getRMSLevel (1, 30000, measure), 0.0f);

    rig.effect.setGateEnabled (true);
    rig.set (GrainProcessor::position, 25.0f);
    EXPECT_EQ (rig.effect.getGrainStart(), measure / 4);
    EXPECT_EQ (peak (rig.render (noise (0.1))), 0.0);

    rig.effect.setGateEnabled (false);
    EXPECT_NEAR (rig.render (constant (0.25f, 0.1)).back(), 0.25, 1.0e-4);
}

TEST (Stutter, CountsABarOfTwoBeatsAnd44100SamplesWithoutATimeSignature)
{
    TempoRig<Stutter> rig ({}, 512, false);
    rig.playHead.ppq = 3.0;
    rig.render (silence (0.01));

    // The third beat is half way through a bar of two, where a bar of four would be three quarters through.
    EXPECT_EQ (rig.effect.getBarRecording().getLength(), 44100);
    // Position 3 modulo 2 beats is 1 beat, sample 22050, and the 0.01 s rendered adds 480 samples
    // at 48 kHz.
    EXPECT_EQ (rig.effect.getBarWritePosition(), 22050 + 480);
}

// Checks that changing the play head allocates nothing on the calling thread, that a later block
// adopts the new bar length, and that switching heads while audio runs keeps the output finite.
template <typename Effect>
void takesPlayHeadsFromAnotherThread()
{
    TempoRig<Effect> rig;
    rig.render (silence (0.5));

    // At 90 BPM a measure of 4/4 is 4 x 60 / 90 s, 128000 samples at 48 kHz.
    rig.playHead.bpm = 90.0;
    rig.effect.shared->getTransport().updateFromDAW (&rig.playHead);
    TestPlayHead otherHead;
    otherHead.bpm = 90.0;
    {
        AllocationCounter heap;
        rig.effect.setPlayHead (&otherHead);
        EXPECT_EQ (heap.getCount(), 0) << "the block resizes, not the caller";
    }

    rig.render (silence (3.0));
    EXPECT_EQ (rig.effect.getBarRecording().getLength(), 128000);

    TestHost host (rig.effect);
    // Declared last, so it is destroyed first, while the host, both play heads and the effect
    // still exist.
    AudioThread audio (host, stereo (noise (1.0)), AudioThread::Pace::flatOut);

    for (int round = 0; round < 100; ++round)
    {
        rig.effect.setPlayHead (round % 2 == 0 ? &otherHead : &rig.playHead);
        // Waiting for a block lets the audio thread run between two switches.
        audio.waitForBlocks (1);
    }

    EXPECT_TRUE (audio.wasAlwaysFinite());
}

TEST (Stutter, TakesAPlayHeadFromAnotherThreadWhileAudioRuns)
{
    takesPlayHeadsFromAnotherThread<Stutter>();
}

TEST (GrainRepeater, TakesAPlayHeadFromAnotherThreadWhileAudioRuns)
{
    takesPlayHeadsFromAnotherThread<GrainProcessor>();
}

TEST (GlitchMachine, LoopsTheStepFromOneMeasureBeforeWithDecayAndThenStops)
{
    for (const int step : { 4, 20 }) // in either half of the ring
    {
        GlitchRig rig (step, { { Glitch::repeats, 2.0f }, { Glitch::decay, 3.0f } });
        const auto output = rig.renderRepeat (3 * sixteenth);
        const double middle = step / 16.0 + 3000.0 / measure;

        EXPECT_NEAR (output[3000], middle, clockTolerance);
        // Of the 3.1 dB, 3 are the decay per pass; the rest is the release, 3000 samples into 5 s:
        // 20 log10 (1 - 0.0125) = -0.11 dB.
        EXPECT_NEAR (toDecibels (output[sixteenth + 3000] / middle), -3.1, 0.15)
            << "the next step has begun the release";
        EXPECT_EQ (output[sixteenth - 1], 0.0f);
        // The clock changes by less than 0.2 dB between these two samples, so the ratio measures
        // the fade at the start of the second pass.
        EXPECT_NEAR (toDecibels (output[sixteenth + 299] / output[sixteenth + 700]), -50.0, 0.5);
        // Two repeats means two passes in total, so the third sixteenth is silent.
        EXPECT_LT (peak (part (output, 2 * sixteenth, sixteenth)), 1.0e-6);
    }
}

TEST (GlitchMachine, ReversesUnlessPitchedAndRampsBackToNormalSpeed)
{
    // The clock's slope per measure: 1 is normal speed, 2 an octave up, and a negative value is
    // reversed.
    const auto speedAt = [] (const Signal& output, size_t at)
    { return (output[at + 200] - output[at]) * measure / 200.0; };

    EXPECT_NEAR (speedAt (GlitchRig (4, { { Glitch::reverseChance, 100.0f } }).renderRepeat (4000), 3000), -1.0, 0.01);

    // Both chances are certain here, and the pitch wins over the reverse. With the ramp, the
    // excess over normal speed shrinks by 0.98 per 500 samples: the slope is centred on sample
    // 3100, 6.2 blocks in, which gives 1 + 0.882.
    for (const auto& [ramp, speed] : { std::pair { 0.0f, 2.0 }, { 100.0f, 1.0 + std::pow (0.98, 6.2) } })
    {
        GlitchRig rig (4, { { Glitch::reverseChance, 100.0f },
                            { Glitch::pitchChance, 100.0f },
                            { Glitch::pitchShift, 12.0f },
                            { Glitch::pitchRamp, ramp } });
        EXPECT_NEAR (speedAt (rig.renderRepeat (4000), 3000), speed, 0.01);
    }
}

TEST (GlitchMachine, EndsLoopsThatReachTheRingsEndOrFillIt)
{
    // At double speed, step 30 reads two sixteenths and stops exactly at step 32, the end of the
    // two-measure ring. A full measure from step 4 reads two measures, the whole ring.
    for (const auto& [step, length] : { std::pair { 30, 1.0f / 16.0f }, { 4, 1.0f } })
    {
        GlitchRig rig (step, { { Glitch::length, length },
                               { Glitch::repeats, 1.0f },
                               { Glitch::pitchChance, 100.0f },
                               { Glitch::pitchShift, 12.0f },
                               { Glitch::pitchRamp, 0.0f } });
        rig.renderRepeat (1000);
        // The step has fired by now. Left at certainty, it would fire again a measure later and
        // hide the end of the longer loop.
        rig.effect.getSequencer().setProbability (step % 16, 0.0f);
        const auto passLength = static_cast<int> (length * measure);
        const auto output = rig.renderRepeat (passLength + 1000);

        EXPECT_GT (output[(size_t) passLength - 3000], 0.1f);
        // The output begins 1000 samples into the repeat, so the pass ends at passLength - 1000.
        // Silence is expected from ten samples later to the end of the render.
        EXPECT_LT (peak (part (output, passLength - 990, 1990)), 1.0e-6);
    }
}

TEST (GlitchMachine, KeepsItsStepsAndNamesThroughASave)
{
    Glitch source, loaded;
    source.getSequencer().setProbability (15, 0.25f);
    loadAndWait (loaded, source.SaveVar (false));

    EXPECT_EQ (loaded.getSequencer().getProbability (15), 0.25f);
    EXPECT_EQ (loaded.param (Glitch::lfoFreq).getName(), "Filter LFO F");
    EXPECT_EQ (loaded.param (Glitch::lfoAmount).getName(), "Filter LFO %");
    EXPECT_EQ (loaded.valueOf (Glitch::length), 0.5f);
}

TEST (ChanceGate, OpensOnAHitSustainsWhileTheTransportStandsAndClosesOnAMiss)
{
    TempoRig<GaterProcessor> rig;
    rig.effect.getSequencer().setProbability (4, 1.0f);
    rig.effect.mix.setParamValue (30.0f);
    // The input is a constant 1, so the last sample in decibels is the gate's gain.
    const auto levelAfter = [&] (double seconds) { return toDecibels (rig.render (constant (1.0f, seconds)).back()); };

    // Step 4 starts at 0.5 s, so the gate is still closed just before it.
    EXPECT_NEAR (levelAfter (0.49), -80.0, 0.1);
    levelAfter (0.05);
    EXPECT_EQ (rig.effect.getSequencer().getCurrentStep(), 4);

    rig.playHead.isPlaying = false;
    EXPECT_NEAR (levelAfter (0.5), -12.0, 0.1);

    rig.playHead.isPlaying = true;
    // One second is eight sixteenths, which ends before step 4 comes round again, so the steps
    // passed after it are misses.
    EXPECT_NEAR (levelAfter (1.0), -80.0, 0.1);
    // The mix was set to 30 above, but the gate holds it at 100.
    EXPECT_EQ (rig.effect.mix.getParamValue(), 100.0f);
}

TEST (ProbabilitySequencer, FiresAsOftenAsItsChanceAndNeverOutsideTheTable)
{
    ProbabilitySequencer sequencer;
    sequencer.setProbability (3, 0.3f);
    int hits = 0;

    for (int i = 0; i < 10000; ++i)
    {
        hits += sequencer.roll (3) ? 1 : 0;
        // Masked to 16 entries, -13 would become 3 and hit the one step that has a chance, so a
        // wrapped index would show here. Step 0 was left at its default of no chance.
        ASSERT_FALSE (sequencer.roll (-13) || sequencer.roll (0));
    }

    // The standard deviation is sqrt (10000 x 0.3 x 0.7), about 46 hits, so 300 leaves more than
    // six of them and chance failures are very rare.
    EXPECT_NEAR (hits, 3000, 300);
}
} // namespace spinroll::test
