/*
 * Checks the sound sources against values that can be worked out by hand: the WaveGenerator's
 * rendered tables, the step and corner corrections, and the WaveTableProcessor's frames read from
 * WAV files. The WaveGenerator becomes ready some time after a change, so its tests change a
 * setting, wait for isReady and only then compare values. The wavetable tests write their files
 * first and load them afterwards. The blep tests add events and then process blocks, which uses
 * the events up.
 */
#include "dsp/MinBlepGenerator.h"
#include "dsp/PolyBlep.h"
#include "dsp/WaveGenerator.h"
#include "dsp/WaveTableProcessor.h"
#include "support/TestRig.h"

namespace spinroll::test
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// A fatal assertion leaves only this function, so after a timeout the test goes on and its own
// expectations fail too.
void waitForRender (const WaveGenerator& generator)
{
    ASSERT_TRUE (waitUntil ([&] { return generator.isReady(); }));
}

/** Frames of a wavetable: in each, a sine at the given level and its 64th harmonic at a tenth of that. */
juce::File writeStack (const juce::String& name, const Signal& frameLevels, int extraSamples = 0)
{
    Signal samples;

    // A frame has 2048 samples. The sine makes one cycle in it and the cosine, with a period of 32
    // samples, makes 64. A quarter of the way in, at i = 512, both are at their peak, so a frame
    // of level 0.4 reads 0.44 there, or 0.4 once the harmonic is filtered away.
    for (const float level : frameLevels)
        for (float i = 0; i < 2048; ++i)
            samples.push_back (level * (std::sin (pi * i / 1024) + 0.1f * std::cos (pi * i / 16)));

    // Silent samples after the last whole frame, to make a file whose length is no multiple of
    // 2048.
    samples.insert (samples.end(), static_cast<size_t> (extraSamples), 0.0f);
    return writeWav (homeFolder().getChildFile (name), toBuffer ({ samples }));
}
} // namespace

TEST (WaveGenerator, IsSilentUntilRenderedAndThenHasEachShape)
{
    WaveGenerator generator;
    EXPECT_EQ (generator.getValueAt (pi / 2), 0.0f);
    EXPECT_FALSE (generator.isReady());
    generator.triggerRefresh();

    // The values at an eighth of a cycle, pi / 4. The rising saw follows phase / pi, which gives
    // 0.25, and the triangle reaches 1 at pi / 2, which gives 0.5.
    for (const auto& [type, atEighth] : { std::pair (WaveType::sine, 0.7071f),
                                          { WaveType::fallingSaw, -0.25f },
                                          { WaveType::risingSaw, 0.25f },
                                          { WaveType::triangle, 0.5f },
                                          { WaveType::square, 1.0f } })
    {
        SCOPED_TRACE (static_cast<int> (type));
        generator.setWaveType (type);
        waitForRender (generator);
        EXPECT_NEAR (generator.getValueAt (pi / 4), atEighth, 0.01f);
        // These shapes are odd, so the value at the negative phase is the mirrored one; it also
        // shows that a phase below zero can be read.
        EXPECT_NEAR (generator.getValueAt (-pi / 4), -atEighth, 0.01f);
    }

    EXPECT_NEAR (rms (generator.getTable (WaveType::noise)), std::sqrt (128.0 / 2048.0 / 3.0), 0.04);
}

// The square at depth 4 keeps only harmonics 1 and 3, and a high second argument to getValueAt
// leaves the fundamental alone. The setters have to bring on the render themselves, as nothing
// calls triggerRefresh here.
TEST (WaveGenerator, LimitsTheHarmonicsByDepthAndByLevel)
{
    WaveGenerator generator;
    generator.setWaveType (WaveType::square);
    generator.setBlepOvertoneDepth (4.0f);
    waitForRender (generator);

    // A term of the Fourier series of a square wave at phase 0.7. Harmonics 1 and 3 give about
    // 0.820 and 0.366; the fifth would add -0.089, far more than the tolerance of 0.005.
    const auto harmonic = [] (float number) { return 4.0f / pi * std::sin (number * 0.7f) / number; };
    EXPECT_NEAR (generator.getValueAt (0.7f, 0.5f), harmonic (1) + harmonic (3), 0.005f);
    EXPECT_NEAR (generator.getValueAt (0.7f, 1024.0f), harmonic (1), 0.005f);
}

TEST (WaveGenerator, HoldsOnlyTheSamplesOfItsTables)
{
    if (! AllocationCounter::canCountBytes())
        GTEST_SKIP() << "the heap cannot be measured here";

    // Six shapes, each the brightest level and ten duller ones, of 4096 floats.
    constexpr long long tableBytes = 6 * 11 * 4096 * sizeof (float);
    // Taken before the generator exists, and the generator is put on the heap, so its own size
    // counts as well as its tables.
    const auto before = AllocationCounter::getBytesInUse();

    auto generator = std::make_unique<WaveGenerator>();
    generator->triggerRefresh();
    waitForRender (*generator);
    const auto held = AllocationCounter::getBytesInUse() - before;

    EXPECT_GE (held, tableBytes);
    // The tables take 1081344 bytes, and half as much again is allowed for everything else. A
    // second set of tables kept after the render would go over that.
    EXPECT_LT (held, tableBytes * 3 / 2);
}

TEST (WaveGenerator, ChangesMadeDuringARenderAreRenderedWhileAReaderRuns)
{
    WaveGenerator generator;

    // Declared after the generator and so destroyed before it: the jthread asks for a stop and
    // joins while the tables still exist. Until then it keeps reading, also during the checks
    // below.
    std::jthread audio (
        [&] (std::stop_token stop)
        {
            while (! stop.stop_requested())
                EXPECT_LT (std::abs (generator.getValueAt (1.0f, 3.0f)), 1.5f);
        });

    generator.setWaveType (WaveType::square);
    juce::Thread::yield();
    // Names no wave type, so the sine has to replace the square set just before. The expected
    // values below hold only if this later change is the one rendered.
    generator.loadScene (juce::ValueTree ("scene", { { "skew", 0.5 }, { "toneOffset", 12 } }));
    waitForRender (generator);

    // A tone offset of an octave puts two cycles into the table. The mean of a skewed sine, J1 (skew), is removed.
    constexpr float removedMean = 0.2423f;

    // At phase 0.3 this is sin (0.6 + 0.5 * cos (0.6)) - 0.2423, about 0.606.
    for (const float phase : { 0.3f, 2.0f, 5.0f })
        EXPECT_NEAR (generator.getValueAt (phase), std::sin (2 * phase + 0.5f * std::cos (2 * phase)) - removedMean,
                     0.002f);

    generator.setCurrentFreq (0.01f);
    // Twelve semitones double the step: 0.01 becomes 0.02.
    EXPECT_FLOAT_EQ (generator.getAngleDelta(), 0.02f);
}

TEST (WaveGenerator, ItsSceneRoundTripsAndAbsentOrBadValuesHaveDefaults)
{
    const juce::ValueTree scene ("scene", { { "waveType", 3 },
                                            { "volume", 0.5 },
                                            { "pan", 0.25 },
                                            { "skew", -0.5 },
                                            { "blepOvertoneDepth", 9.0 },
                                            { "phaseAngleTarget", 1.5 },
                                            { "stereo", true },
                                            { "hardSync", true },
                                            { "toneOffset", 12.0 } });
    WaveGenerator generator;
    // A fresh generator has 128, while a scene that lacks the value sets 64, as checked further
    // down.
    EXPECT_EQ (generator.getBlepOvertoneDepth(), 128.0f);

    juce::ValueTree saved ("scene");
    generator.loadScene (scene);
    generator.saveScene (saved);
    EXPECT_TRUE (saved.isEquivalentTo (scene)) << saved.toXmlString();

    // Loaded over the scene above, which left a depth of 9 and stereo on. The absent values must
    // therefore be set back and not kept, and wave type 6 gives the sine.
    generator.loadScene (juce::ValueTree ("scene", { { "waveType", 6 }, { "hardSync", false } }));
    EXPECT_EQ (generator.getWaveType(), WaveType::sine);
    EXPECT_EQ (generator.getBlepOvertoneDepth(), 64.0f);
    EXPECT_EQ (generator.getVolume(), 0.5f);
    EXPECT_TRUE (generator.isHardSync());
    EXPECT_FALSE (generator.isStereo());
}

// With magnitude 2 the corrections are plain squares. Offset 1.25 adds 0.25 squared, 0.0625, to
// sample 1 and takes 0.75 squared, 0.5625, from sample 2. Offset 3.5 adds 0.25 to sample 3, and
// its other half would fall on sample 4, outside the block. The second call changes nothing, since
// the first used the events up.
TEST (PolyBlep, CorrectsTheSamplesAroundAnEventOnceAndStaysInsideTheBlock)
{
    Signal samples (4);
    PolyBlep steps;
    steps.add ({ 1.25f, 2.0f });
    steps.add ({ 3.5f, 2.0f });
    steps.processBlock (samples.data(), 4);
    steps.processBlock (samples.data(), 4);
    EXPECT_EQ (samples, (Signal { 0.0f, 0.0625f, -0.5625f, 0.25f }));

    samples.assign (4, 0.0f);
    PolyBlamp corners;
    corners.add ({ 1.0f, 6.0f });
    corners.processBlock (samples.data(), 4);
    EXPECT_LT (largestDifference (samples, Signal { -1.0f, 1.0f, 3.0f, 0.0f }), 1.0e-5);
}

TEST (MinBlepGenerator, ItsCorrectionFallsFromOneToNothingEarly)
{
    const auto table = MinBlepGenerator::getMinBlepArray();
    ASSERT_EQ (table.size(), 161);
    EXPECT_EQ (table[0], 1.0f);
    EXPECT_LT (table[40], 0.3f); // a linear-phase step would hardly have begun
    EXPECT_LT (peak (Samples (table).subspan (130)), 0.01);

    MinBlepGenerator generator;
    generator.setLimitingFreq (5.0f);
    EXPECT_EQ (generator.getStretchedBlep().size(), 40u);
}

TEST (MinBlepGenerator, PlaysAStepOutAcrossBlocksAndLimitsThePendingOnes)
{
    MinBlepGenerator generator;
    // The negative offset lies ahead: the step begins at output sample 500, which is 244 samples
    // into the second block, and goes on into the third.
    generator.addBlep ({ .offset = -500.0f, .magnitude = 2.0f });
    Signal output (768), expected (768);

    for (size_t start = 0; start < output.size(); start += 256)
        generator.processBlock (output.data() + start, 256);

    std::ranges::transform (generator.getStretchedBlep(), expected.begin() + 500,
                            [] (float value) { return 2.0f * value; });
    // Exact equality, so the block edge at 512 may neither repeat nor drop an entry of the table.
    EXPECT_EQ (output, expected);
    EXPECT_NEAR (output[500], 2.0f, 1.0e-5f);
    EXPECT_TRUE (generator.isClear());

    for (int i = 0; i < 12; ++i)
        generator.addBlep ({});

    // Of twelve added bleps eleven are handed over, and the generator is clear once they have been
    // fetched.
    EXPECT_EQ (generator.getNextBleps().size(), 11);
    EXPECT_TRUE (generator.isClear());
}

TEST (WaveTableProcessor, BlendsFramesDullsHighPitchesAndForgetsTheLastFile)
{
    WaveTableProcessor table;
    // No whole frame, just 1000 silent samples: loading must cope with a file shorter than one
    // frame.
    table.loadFromFile (writeStack ("short.wav", {}, 1000));
    EXPECT_EQ (table.getNumLevels(), 1);

    table.loadFromFile (writeStack ("first.wav", { 0.2f, 0.6f }, 904));
    EXPECT_EQ (table.getStackSize(), 2);
    // Halfway between the frames of 0.2 and 0.6 the level is 0.4, and the 64th harmonic makes it
    // 0.44. It is still there at a third argument of 16 and gone at 32, where 0.4 is left.
    EXPECT_NEAR (table.getSample (pi / 2, 0.5f, 1.0f), 0.44f, 1.0e-4f);
    EXPECT_NEAR (table.getSample (pi / 2, 0.5f, 16.0f), 0.44f, 1.0e-4f);
    EXPECT_NEAR (table.getSample (pi / 2, 0.5f, 32.0f), 0.4f, 1.0e-4f);

    table.loadFromFile (writeStack ("second.wav", { -0.5f }));
    EXPECT_EQ (table.getNumLevels(), 11);
    // The new file has a single frame. Any remnant of the first file would pull the value away
    // from -0.5.
    EXPECT_NEAR (table.getSample (pi / 2, 1.0f, 1024.0f), -0.5f, 1.0e-4f);
}

TEST (WaveTableProcessor, SpreadsItsVoicesAndAddsTheTransient)
{
    // Written before the stack is loaded, so that loading finds it in the same folder. Its rate of
    // 22050 Hz is the one the table then reports.
    writeWav (homeFolder().getChildFile ("Transient_0.wav"), toBuffer ({ Signal (10, 0.8f) }), 22050.0);
    WaveTableProcessor table;
    table.loadFromFile (writeStack ("stack.wav", { 0.5f }));
    EXPECT_EQ (table.getSampleRate(), 22050.0);

    const std::array frequencies { 1000.0, 1500.0 };
    const std::array pans { -1.0f, 1.0f };
    auto output = stereo (silence (0.1));
    // The scale turns hertz into table samples per output sample: 1000 Hz moves by 1000 * 2048 /
    // 48000, about 42.7. The two arrays are passed as bare pointers, so they must hold `numVoices`
    // entries and outlive the call.
    table.getNextBlock (output, { .incrementScale = 2048 / defaultRate,
                                  .numVoices = 2,
                                  .voiceFrequencies = frequencies.data(),
                                  .voicePans = pans.data(),
                                  .transientStart = 0.0 });

    EXPECT_NEAR (output.getSample (1, 0), 0.25f * 0.8f, 0.005f);
    // Each of the two voices is scaled by 1 / sqrt (2), which makes 0.354 of the level 0.5. The
    // pans of -1 and 1 put one voice wholly on each side.
    EXPECT_NEAR (amplitudeAt (channel (output, 0), 1000.0), 0.5 / std::sqrt (2.0), 0.005);
    EXPECT_NEAR (amplitudeAt (channel (output, 1), 1500.0), 0.5 / std::sqrt (2.0), 0.005);
    EXPECT_LT (amplitudeAt (channel (output, 1), 1000.0), 0.005);
}
} // namespace spinroll::test
