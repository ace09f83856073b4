/*
 * Runs a wave generator's processor inside a test host and checks the samples it renders, its
 * rate, its place in the song and its saved settings. Each test starts with a fresh processor
 * whose generator has reported ready. Parameters are set first; then audio is rendered past the
 * ramps, or the test waits for the generator to take the values over.
 */
#include "dsp/WaveGenProcessor.h"
#include "support/TestRig.h"

namespace spinroll::test
{
struct WaveGenProcessorTest : testing::Test
{
    WaveGenProcessorTest()
    {
        generator.triggerRefresh();
        EXPECT_TRUE (waitUntil ([this] { return generator.isReady(); }));
    }

    /** A quarter of a second, once the ramps have settled. */
    juce::AudioBuffer<float> render()
    {
        host.renderSilence (0.1);
        return host.render (stereo (silence (0.25)));
    }

    double rateInHertz()
    {
        // The wavelength is brought up to date before it is read: 6000 samples at 48000 a second
        // make 8 Hz.
        lfo.calculateAngleDelta();
        return defaultRate / generator.getWaveLengthSamples();
    }

    WaveGenProcessor lfo;
    WaveGenerator& generator = *lfo.getWaveGenerator();
    MidiParam& freq = lfo.param (WaveGenProcessor::freq);
    TestHost host { lfo };
};

TEST_F (WaveGenProcessorTest, RendersItsRateAndAmplitudeInAnyBlocksWithoutAllocating)
{
    freq.setParamValue (8.0f);
    lfo.param (WaveGenProcessor::amp).setParamValue (50.0f);
    generator.setStereo (true);
    host.setBlockSizes ({ 512, 1, 0, 77, 2048 });
    render();
    host.takeAllocationCount();

    const auto output = render();
    const auto left = channel (output, 0), right = channel (output, 1);
    EXPECT_EQ (host.takeAllocationCount(), 0);
    EXPECT_NEAR (peak (left), 0.5, 1.0e-3);

    // The right channel shows now what the left one will show a quarter cycle, 1500 samples, later.
    EXPECT_LT (largestDifference (Samples (left).subspan (1500), Samples (right).first (left.size() - 1500)), 1.0e-3);

    lfo.param (WaveGenProcessor::phase).setParamValue (90.0f);
    // Moving the phase by a quarter turn within 0.05 s adds 5 turns a second to the 8, so the wave
    // may run at 13 for that while.
    const double turnsPerSecond = 8.0 + 0.25 / 0.05;
    auto shifting = host.renderSilence (0.1);
    // The last sample from before the change goes in front, so that a jump at the seam counts as a
    // step too.
    shifting.insert (shifting.begin(), left.back());
    EXPECT_LT (largestStep (shifting), 0.5 * juce::MathConstants<double>::twoPi * turnsPerSecond / defaultRate * 1.05);
}

TEST_F (WaveGenProcessorTest, ReadsItsRateInEveryUnit)
{
    struct Case
    {
        const char* units;
        float start, end, value;
        double hertz;
    };

    // For semis the range decides what the number means: 0 in -24 to 24 is middle C, while 69 in 0
    // to 127 is the note number of the A at 440 Hz. One measure lasts 2 s, hence 0.5 Hz.
    for (const auto c : { Case { "Hz", 0.1f, 10.0f, 2.0f, 2.0 }, Case { "sec", 0.1f, 10.0f, 4.0f, 0.25 },
                          Case { "ms", 1.0f, 1000.0f, 250.0f, 4.0 }, Case { "semis", -24.0f, 24.0f, 0.0f, 261.63 },
                          Case { "semis", 0.0f, 127.0f, 69.0f, 440.0 }, Case { "meas", 0.001f, 2.0f, 1.0f, 0.5 },
                          Case { "meas", 0.001f, 2.0f, 0.002f, 1.0 / 256 } })
    {
        freq.setUnits (c.units);
        freq.setRange (c.start, c.end);
        freq.setParamValue (c.value);
        EXPECT_NEAR (rateInHertz(), c.hertz, 1.0e-4 * c.hertz) << c.units;
    }
}

TEST_F (WaveGenProcessorTest, ACycleInMeasuresStartsWhereTheSongStands)
{
    freq.setBeatQuant (BeatQuantizations::straight);
    freq.setParamValue (1.0f);
    host.getPlayHead().isPlaying = false;
    lfo.shared->getTransport().updateFromDAW (&host.getPlayHead());
    render();

    host.getPlayHead().isPlaying = true;
    // Seven quarter notes are one measure of four and three more, so the cycle stands at three
    // quarters, where a sine is at -1.
    host.getPlayHead().ppq = 7.0;
    lfo.shared->getTransport().updateFromDAW (&host.getPlayHead());
    EXPECT_NEAR (host.renderSilence (0.01).front(), -1.0f, 1.0e-3f);
}

TEST_F (WaveGenProcessorTest, ItsParametersShapeTheGeneratorWhoseSettingsAreItsScene)
{
    lfo.param (WaveGenProcessor::warp).setParamValue (50.0f);
    lfo.param (WaveGenProcessor::tone).setParamValue (19.0f);
    // 19 and -7 semitones add up to 12, an octave, hence the tone ratio of 2.
    lfo.param (WaveGenProcessor::pitchOffset).setParamValue (-7.0f);
    lfo.param (WaveGenProcessor::toneDepth).setParamValue (16.0f);
    ASSERT_TRUE (waitUntil (
        [&]
        {
            return generator.getSkew() == 0.5f && generator.getToneRatio() == 2.0f
                   && generator.getBlepOvertoneDepth() == 16.0f;
        }));

    juce::ValueTree scene ("effect");
    lfo.saveScene (scene);
    WaveGenProcessor restored;
    restored.loadScene (scene);
    restored.changeListenerCallback (&restored.param (WaveGenProcessor::warp));

    EXPECT_EQ (restored.getWaveGenerator()->getSkew(), 0.5f);
    EXPECT_EQ (restored.getWaveGenerator()->getToneRatio(), 2.0f);
}
} // namespace spinroll::test
