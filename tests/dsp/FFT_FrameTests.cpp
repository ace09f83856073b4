#include "dsp/FFT_Frame.h"
#include "dsp/MelFilterBank.h"
#include "support/TestRig.h"

namespace spinroll::test
{
namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

void analyse (FFT_Frame& frame, Signal samples)
{
    SpectrumTransform transform (static_cast<int> (samples.size()));
    std::vector<FFT_Frame::Complex> spectrum (samples.size());
    transform.forward (samples, spectrum, SpectrumTransform::Window::hann);

    samples.resize (2 * samples.size());
    frame.setTimeData (samples);
    frame.setSpectrum (spectrum);
    frame.refreshSpectrumStats();
    frame.calculateMelSpectrum (128, 48000.0f);
}
} // namespace

TEST (FrameStats, DescribesAnArrayAndAnEmptyOne)
{
    FrameStats stats;
    stats.refreshStats (Signal { 0.0f, 3.0f, 0.0f, 1.0f });

    for (const auto& [actual, expected] : { std::pair (stats.sum, 4.0f),
                                            { stats.maximum, 3.0f },
                                            { stats.maxIndex, 1.0f },
                                            { stats.minIndex, 0.0f },
                                            { stats.energy, 10.0f },
                                            { stats.variance, 1.5f },
                                            { stats.centroid, 1.5f },
                                            { stats.spread, 0.75f },
                                            { stats.centreSum, 3.0f },
                                            { stats.centreEnergy, 9.0f },
                                            { stats.energyCentroid, 1.2f },
                                            { stats.energySpread, 0.36f },
                                            { stats.levelDb, 3.979f },
                                            { stats.flatnessDb, -100.0f },
                                            { stats.meanAbsDeviation, 0.8165f } })
        EXPECT_NEAR (actual, expected, 1.0e-3f);

    stats.refreshStats (Signal { 1.0f, -2.0f });
    EXPECT_NEAR (stats.flatnessDb, toDecibels (2.0 / 2.5), 1.0e-3);
    EXPECT_NEAR (stats.positiveLevelDb, 0.0f, 1.0e-3f);

    stats.refreshStats ({});
    EXPECT_EQ (std::tuple (stats.sum, stats.maxIndex, stats.centroid, stats.levelDb),
               std::tuple (0.0f, -1.0f, 0.0f, -100.0f));
    EXPECT_TRUE (std::isnan (stats.meanAbsDeviation));
}

TEST (FFT_Frame, FindsAToneInItsBinAndBandAndMarksEmptyBands)
{
    const double hertz = 34 * defaultRate / 2048; // the bin nearest to 800 Hz
    const auto tone = sine (hertz, 0.1);
    FFT_Frame first (16), second (16), quiet (16);
    analyse (first, Signal (tone.begin(), tone.begin() + 2048));
    analyse (second, Signal (tone.begin() + 100, tone.begin() + 2148));
    analyse (quiet, Signal (2048));

    EXPECT_EQ (first.getSpectrumStats().maxIndex, 34.0f);
    EXPECT_NEAR (first.getBins()[34].magnitude, 0.5 * 2048 / 4, 0.01);
    EXPECT_EQ (first.getMelStats().maxIndex, 64.0f);
    EXPECT_EQ (quiet.getMel()[64], -10.0f);
    EXPECT_EQ (quiet.getMel()[0], emptyMelBand);

    second.calculateChangeFrom (first, 100);
    EXPECT_NEAR (second.getBins()[34].magnitudeDelta, 0.0f, 0.01f);
    EXPECT_NEAR (second.getBins()[34].phaseDeviation, 0.0f, 1.0e-3f);

    second.calculateMelChange (quiet);
    EXPECT_EQ (second.getMelDelta()[0], emptyMelBand);
    EXPECT_FLOAT_EQ (second.getMelDelta()[64], second.getMel()[64] + 10.0f);
}

TEST (FFT_Frame, ItsCepstrumIsTheCosineTransformOfItsBands)
{
    FFT_Frame frame (1024), copy (16);
    analyse (frame, noise (1024 / defaultRate));

    SpectrumTransform engine (256);
    std::vector<float> work;
    std::vector<FFT_Frame::Complex> spectrumWork;
    frame.calculateMFCC (engine, false, work, spectrumWork);
    copy.copyFrom (frame);

    const auto& mfcc = copy.getMfcc();
    ASSERT_EQ (mfcc.coefficients.size(), 64u);
    EXPECT_EQ (mfcc.flags.size(), 64u);
    EXPECT_EQ (mfcc.coefficients[0], 0.0f);

    for (size_t k = 1; k < 64; ++k)
    {
        double expected = 0.0;

        for (size_t band = 0; band < 128; ++band)
            expected += 2.0 * frame.getMel()[band] * std::cos (pi * static_cast<double> (k * (2 * band + 1)) / 256.0);

        EXPECT_NEAR (mfcc.coefficients[k], expected, 1.0e-3) << k;
    }
}

TEST (FFT_Frame, FindsAnOnsetMultipliesGrainsAndFiltersOutASpike)
{
    Signal click (64);
    click[20] = 2.0f;
    FFT_Frame frame (64);
    analyse (frame, click);
    frame.calculateOnsetSample();
    EXPECT_EQ (frame.getOnsetSample(), 20);

    SpectrumTransform engine (128);
    frame.buildGrain (engine);
    Signal product (128);

    for (const auto& [multiply, lag] :
         { std::pair (&FFT_Frame::calculateCrossCorrelation, 40u), { &FFT_Frame::calculateConvolution, 0u } })
    {
        (frame.*multiply) (frame);
        engine.inverse (frame.getCorrelation(), product);
        EXPECT_NEAR (product[lag], 4.0f, 1.0e-4f);
    }

    frame.setSpectrum (std::vector<FFT_Frame::Complex> { 1.0f, 2.0f, 90.0f, 3.0f });
    frame.applyMedianFilter (3);
    EXPECT_EQ (frame.getSpectrum()[2], 3.0f);
}
} // namespace spinroll::test
