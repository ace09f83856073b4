#include "effects/EffectRig.h"
#include "effects/dynamics/CompressorProcessor.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/BalanciaEQAP.h"
#include "effects/tone/BitCrusherProcessor.h"
#include "effects/tone/ChebyshevWaveShaper.h"
#include "effects/tone/GraphicEQProcessor.h"
#include "effects/tone/MultiBandEQProcessor.h"
#include "effects/tone/OverdriveProcessor.h"
#include "effects/tone/ZesticoProcessor.h"

#include <complex>
#include <numbers>
#include <set>

/*  The expected figures here come from the filters' textbook forms, not from the code: each biquad is the bilinear
    transform, warped to match at its own frequency f0, of an analogue prototype H(s). At a frequency f its response is
    the prototype's at s = j tan (pi f / rate) / tan (pi f0 / rate), so these tests evaluate the prototypes directly.
*/
namespace spinroll::test
{
namespace
{
using Complex = std::complex<double>;
using std::numbers::pi;

constexpr double rate = defaultRate;
constexpr double butterworthQ = 0.70710678118654752;

enum class Prototype
{
    lowPass,
    highPass,
    bandPass,
    notch,
    lowShelf,
    highShelf,
    peak
};

/** One section, with its gain as a linear factor (used by the shelves and the peak only). */
Complex sectionResponse (Prototype type, double f0, double q, double gain, double hertz)
{
    const Complex s (0.0, std::tan (pi * hertz / rate) / std::tan (pi * f0 / rate));
    const auto a = std::sqrt (gain), rootA = std::sqrt (a);

    switch (type)
    {
        case Prototype::lowPass: return 1.0 / (s * s + s / q + 1.0);
        case Prototype::highPass: return s * s / (s * s + s / q + 1.0);
        case Prototype::bandPass: return (s / q) / (s * s + s / q + 1.0);
        case Prototype::notch: return (s * s + 1.0) / (s * s + s / q + 1.0);
        case Prototype::lowShelf: return a * (s * s + rootA / q * s + a) / (a * s * s + rootA / q * s + 1.0);
        case Prototype::highShelf: return a * (a * s * s + rootA / q * s + 1.0) / (s * s + rootA / q * s + a);
        case Prototype::peak: return (s * s + s * a / q + 1.0) / (s * s + s / (a * q) + 1.0);
    }

    return 1.0;
}

/** A cascade of identical sections that share the gain between them. */
Complex cascadeResponse (Prototype type, int sections, double f0, double q, double gain, double hertz)
{
    return std::pow (sectionResponse (type, f0, q, std::pow (gain, 1.0 / sections), hertz), sections);
}

double decibels (Complex response)
{
    return 20.0 * std::log10 (std::abs (response));
}

double gainFactor (double dB)
{
    return std::pow (10.0, dB / 20.0);
}

/** The shared frequency scale: mel (f) = 2595 log10 (1 + f / 700), bent so that its middle lies at 800 Hz. */
double melHertz (double proportion)
{
    const auto mel = [] (double hertz) { return 2595.0 * std::log10 (1.0 + hertz / 700.0); };
    const auto bent = std::pow (proportion, 1.0 / 0.45577088);
    return 700.0 * (std::pow (10.0, (mel (20.0) + bent * (mel (20000.0) - mel (20.0))) / 2595.0) - 1.0);
}

double measuredDb (const Signal& output, double hertz, double inputAmplitude)
{
    return toDecibels (amplitudeAt (output, hertz, rate) / inputAmplitude);
}
} // namespace

//==============================================================================
TEST (ParametricEqResponse, APeakShelfOrPassBandMatchesItsDesignInsideAndFarOutside)
{
    struct Case
    {
        FilterType type;
        Prototype prototype;
        int order;
        float hertz, gainDb, q;
        std::vector<double> probes;
    };

    // A Butterworth section (Q 1/sqrt 2) is 3.01 dB down at its cut-off and 12 dB per octave beyond: two sections
    // twice that. Probes far from a peak show the 0 dB around it, and probes far into a shelf its full gain.
    const std::vector<Case> cases {
        { FilterType::peak, Prototype::peak, 1, 1000.0f, 9.0f, 2.0f, { 1000.0, 60.0, 15000.0 } },
        { FilterType::peak, Prototype::peak, 2, 3000.0f, -12.0f, 1.0f, { 3000.0, 100.0 } },
        { FilterType::lowShelf, Prototype::lowShelf, 1, 500.0f, 8.0f, (float) butterworthQ, { 30.0, 500.0, 12000.0 } },
        { FilterType::highShelf,
          Prototype::highShelf,
          1,
          2000.0f,
          -10.0f,
          (float) butterworthQ,
          { 18000.0, 2000.0, 50.0 } },
        { FilterType::lowPass, Prototype::lowPass, 1, 1000.0f, 0.0f, (float) butterworthQ, { 1000.0, 2000.0, 4000.0 } },
        { FilterType::lowPass, Prototype::lowPass, 2, 1000.0f, 0.0f, (float) butterworthQ, { 1000.0, 2000.0, 100.0 } },
        { FilterType::highPass, Prototype::highPass, 1, 1000.0f, 0.0f, (float) butterworthQ, { 1000.0, 500.0, 250.0 } },
        { FilterType::highPass, Prototype::highPass, 4, 1000.0f, 0.0f, (float) butterworthQ, { 1000.0, 500.0 } },
    };

    constexpr int band = 0;
    constexpr int freqParam = BalanciaEQAP::firstBandParam, gainParam = freqParam + 1, qParam = freqParam + 2;

    for (const auto& [type, prototype, order, hertz, gainDb, q, probes] : cases)
    {
        SCOPED_TRACE (juce::String ((int) type) + " order " + juce::String (order));
        BalanciaEQAP eq;
        EffectHost host (eq);
        eq.getBand (band).setFilterType (type);
        eq.getBand (band).setOrder (order);
        eq.rebuildFilter (band);
        host.set ({ { freqParam, hertz }, { gainParam, gainDb }, { qParam, q } });
        host.prepareAgain (rate, 512);

        for (const auto probe : probes)
        {
            SCOPED_TRACE (probe);
            const auto expected = decibels (cascadeResponse (prototype, order, hertz, q, gainFactor (gainDb), probe));
            EXPECT_NEAR (host.gainAt (probe), expected, 0.05);
        }
    }

    // The figures themselves, as the design should give them.
    EXPECT_NEAR (decibels (cascadeResponse (Prototype::lowPass, 1, 1000.0, butterworthQ, 1.0, 1000.0)), -3.01, 0.005);
    EXPECT_NEAR (decibels (cascadeResponse (Prototype::highPass, 4, 1000.0, butterworthQ, 1.0, 1000.0)), -12.04, 0.005);
    EXPECT_NEAR (decibels (cascadeResponse (Prototype::peak, 1, 1000.0, 2.0, gainFactor (9.0), 1000.0)), 9.0, 1.0e-9);
}

TEST (AutoFilterResponse, EachTypeAndOrderGivesItsDesignedGainAtAndAroundItsCutoff)
{
    struct Case
    {
        FilterType type;
        Prototype prototype;
        int order;
        float q;
    };

    // At its cut-off a low- or high-pass section gives exactly its Q (-3.01 dB for 1/sqrt 2), so n sections give
    // n times that in decibels; a band-pass section gives 0 dB at its centre, and a notch nothing.
    const Case cases[] {
        { FilterType::lowPass, Prototype::lowPass, 1, (float) butterworthQ },
        { FilterType::lowPass, Prototype::lowPass, 4, (float) butterworthQ },
        { FilterType::lowPass, Prototype::lowPass, 8, (float) butterworthQ },
        { FilterType::highPass, Prototype::highPass, 2, (float) butterworthQ },
        { FilterType::highPass, Prototype::highPass, 1, 2.0f },
        { FilterType::bandPass, Prototype::bandPass, 2, 1.0f },
        { FilterType::notch, Prototype::notch, 1, 1.0f },
    };

    constexpr double cutoff = 1500.0;

    for (const auto& [type, prototype, order, q] : cases)
    {
        SCOPED_TRACE (juce::String ((int) type) + " order " + juce::String (order));
        AutoFilterProcessor filter;
        EffectHost host (filter);
        filter.setFilterType (type);
        filter.setFilterOrder (order);
        host.set ({ { AutoFilterProcessor::freq, (float) cutoff },
                    { AutoFilterProcessor::res, q },
                    { AutoFilterProcessor::lfoAmp, 0.0f } });
        host.prepareAgain (rate, 512);

        for (const auto probe : { cutoff / 2.0, cutoff, cutoff * 2.0 })
        {
            SCOPED_TRACE (probe);
            const auto expected = decibels (cascadeResponse (prototype, order, cutoff, q, 1.0, probe));

            if (expected < -80.0)
                EXPECT_LT (host.gainAt (probe), -60.0);
            else
                EXPECT_NEAR (host.gainAt (probe), expected, 0.05);
        }
    }
}

//==============================================================================
namespace
{
/** The sum of the graphic EQ's bands: band k is a low-pass at edge k and a high-pass at edge k - 1, each one
    Butterworth section, with the edges at (k + 1) / n of the shared scale. The bands are summed as they are, in phase
    and out of it, which is why the sum is not flat.
*/
double graphicSumDb (int numBands, const std::vector<double>& bandGainsDb, double hertz)
{
    Complex sum;

    for (int band = 0; band < numBands; ++band)
    {
        Complex response = gainFactor (bandGainsDb[(size_t) band]);

        if (band < numBands - 1)
            response *=
                sectionResponse (Prototype::lowPass, melHertz ((band + 1.0) / numBands), butterworthQ, 1.0, hertz);
        if (band > 0)
            response *=
                sectionResponse (Prototype::highPass, melHertz ((double) band / numBands), butterworthQ, 1.0, hertz);

        sum += response;
    }

    return decibels (sum);
}

/** The multi-band EQ's four bands: each crossover is two Butterworth sections, the middle one at sqrt (lo x hi). */
double multiBandSumDb (double lo, double hi, const std::array<double, 4>& bandGainsDb, double hertz)
{
    const auto mid = std::sqrt (lo * hi);
    const auto lowPass = [&] (double f0)
    { return cascadeResponse (Prototype::lowPass, 2, f0, butterworthQ, 1.0, hertz); };
    const auto highPass = [&] (double f0)
    { return cascadeResponse (Prototype::highPass, 2, f0, butterworthQ, 1.0, hertz); };

    const Complex sum =
        gainFactor (bandGainsDb[0]) * lowPass (lo) + gainFactor (bandGainsDb[1]) * lowPass (mid) * highPass (lo)
        + gainFactor (bandGainsDb[2]) * lowPass (hi) * highPass (mid) + gainFactor (bandGainsDb[3]) * highPass (hi);
    return decibels (sum);
}
} // namespace

TEST (GraphicEqResponse, ItsUnevenFlatSumAndABoostedBandMatchTheSumOfItsBands)
{
    constexpr int numBands = GraphicEQProcessor::usualNumBands;

    // The known unevenness of the flat setting, from the sum above.
    EXPECT_NEAR (graphicSumDb (numBands, std::vector (numBands, 0.0), 1000.0), 3.1, 0.05);
    EXPECT_NEAR (graphicSumDb (numBands, std::vector (numBands, 0.0), 15000.0), -4.4, 0.05);

    constexpr int boostedBand = 15; // 725 to 881 Hz
    constexpr double boostDb = 12.0;
    const auto centre =
        std::sqrt (melHertz (boostedBand / (double) numBands) * melHertz ((boostedBand + 1.0) / numBands));

    std::vector flat (numBands, 0.0), raised = flat, alone (numBands, -100.0);
    raised[boostedBand] = alone[boostedBand] = boostDb;

    for (const auto& [bandGainsDb, probes] : { std::pair { flat, std::vector { 1000.0, 15000.0, 100.0, 5000.0 } },
                                               std::pair { raised, std::vector { centre, 300.0, 3000.0 } },
                                               std::pair { alone, std::vector { centre, 200.0, 4000.0 } } })
    {
        GraphicEQProcessor eq (numBands);
        EffectHost host (eq);

        for (int band = 0; band < numBands; ++band)
            eq.setGain (band, (float) bandGainsDb[(size_t) band]);

        for (const auto probe : probes)
        {
            SCOPED_TRACE (probe);
            EXPECT_NEAR (host.gainAt (probe), graphicSumDb (numBands, bandGainsDb, probe), 0.1);
        }
    }

    // A boost of G dB does not give G dB at the band's centre: its two edges lie a fifth of an octave apart, so each
    // skirt still takes about 2 dB there, and among flat bands it adds to neighbours that are out of phase with it.
    // Alone, 12 dB gives 7.5 dB at the centre; among flat bands it lifts the centre by about 7 dB.
    EXPECT_NEAR (graphicSumDb (numBands, alone, centre), 7.5, 0.1);
    EXPECT_LT (graphicSumDb (numBands, alone, 4000.0), boostDb - 20.0);
}

TEST (MultiBandEqResponse, ItsFlatSumDipsAtTheMiddleCrossoverAndEachBandGivesItsGain)
{
    constexpr double lo = 200.0, hi = 8000.0, mid = 1264.9;

    EXPECT_NEAR (multiBandSumDb (lo, hi, { 0.0, 0.0, 0.0, 0.0 }, mid), -0.8, 0.05);

    struct Case
    {
        std::array<double, 4> gainsDb;
        std::vector<double> probes;
    };

    // Flat; one band raised by 6 dB among the rest; one band alone, the others at -80 dB.
    const Case cases[] { { { 0.0, 0.0, 0.0, 0.0 }, { mid, lo, hi, 50.0, 16000.0 } },
                         { { 0.0, 0.0, 6.0, 0.0 }, { 3200.0, 50.0, mid } },
                         { { -80.0, 6.0, -80.0, -80.0 }, { std::sqrt (lo * mid), 40.0, 15000.0 } } };

    for (const auto& [gainsDb, probes] : cases)
    {
        MultiBandEQProcessor eq;
        EffectHost host (eq);
        host.set ({ { MultiBandEQProcessor::low, (float) gainsDb[0] },
                    { MultiBandEQProcessor::mid, (float) gainsDb[1] },
                    { MultiBandEQProcessor::midHi, (float) gainsDb[2] },
                    { MultiBandEQProcessor::hi, (float) gainsDb[3] } });

        for (const auto probe : probes)
        {
            SCOPED_TRACE (probe);
            const auto expected = multiBandSumDb (lo, hi, gainsDb, probe);

            if (expected < -60.0)
                EXPECT_LT (host.gainAt (probe), -55.0);
            else
                EXPECT_NEAR (host.gainAt (probe), expected, 0.05);
        }
    }

    // A band by itself gives about its gain in its middle.
    EXPECT_NEAR (multiBandSumDb (lo, hi, { -80.0, 6.0, -80.0, -80.0 }, std::sqrt (lo * mid)), 6.0, 0.5);
}

//==============================================================================
namespace
{
/** The static curve in closed form: s the slope, h the knee's half-width. Outside the knee the distance to the
    threshold is scaled by s. Inside it the quadratic through the knee's ends and the threshold reduces by s h t^2
    from the knee's start (downward compression, upward expansion) or s h (1 - t)^2 towards its end (the others),
    with t = (L - T + h) / 2h.
*/
double reductionDb (CompressorProcessor::CompressorMode mode, double level, double threshold, double slope,
                    double halfWidth)
{
    using Mode = CompressorProcessor::CompressorMode;
    const auto actsAbove = mode == Mode::compressDown || mode == Mode::expandUp;
    const auto sign = mode == Mode::compressDown || mode == Mode::expandDown ? 1.0 : -1.0;

    if (halfWidth > 0.0 && std::abs (level - threshold) < halfWidth)
    {
        const auto t = (level - threshold + halfWidth) / (2.0 * halfWidth);
        return sign * slope * halfWidth * (actsAbove ? t * t : (1.0 - t) * (1.0 - t));
    }

    const auto beyond = actsAbove ? level - threshold : threshold - level;
    return beyond > 0.0 ? sign * slope * beyond : 0.0;
}
} // namespace

TEST (CompressorCurve, ASteadyToneComesOutWhereThresholdRatioAndKneePlaceItInEachMode)
{
    using Mode = CompressorProcessor::CompressorMode;
    constexpr double threshold = -30.0, slope = 0.5;

    // The tone's detected level is its RMS over 1 ms, 3.01 dB below its peak.
    for (const auto mode : { Mode::compressDown, Mode::compressUp, Mode::expandDown, Mode::expandUp })
    {
        for (const auto knee : { 0.0, 0.5 })
        {
            for (const auto levelDb : { -45.0, -36.0, -30.0, -24.0, -16.0 })
            {
                SCOPED_TRACE (juce::String ((int) mode) + " knee " + juce::String (knee) + " at "
                              + juce::String (levelDb));
                CompressorProcessor compressor;
                compressor.setMode (mode);
                EffectHost host (compressor);
                // The detector's equaliser is left out: its limiter is not part of the curve.
                host.set ({ { CompressorProcessor::threshold, (float) threshold },
                            { CompressorProcessor::ratio, (float) slope },
                            { CompressorProcessor::knee, (float) knee },
                            { CompressorProcessor::enableEq, 0.0f } });

                const auto amplitude = (float) (gainFactor (levelDb) * std::sqrt (2.0));
                const auto output = host.renderSettled (sine (1000.0, 0.8, rate, amplitude), 0.6);
                const auto expected = -reductionDb (mode, levelDb, threshold, slope, knee * 24.0);

                EXPECT_NEAR (measuredDb (output, 1000.0, amplitude), expected, 0.05);
            }
        }
    }

    // At the threshold with the knee, downward compression takes a quarter of s h: 1.5 dB here.
    EXPECT_NEAR (reductionDb (Mode::compressDown, -30.0, -30.0, 0.5, 12.0), 1.5, 1.0e-9);
}

//==============================================================================
namespace
{
/** What T_k (a cos x) holds at each harmonic 0 to 5, from cos^n expanded into cosines of multiples of x. The even
    polynomials are built without their constant term, so they keep a DC part.
*/
std::array<double, 6> chebyshevHarmonics (int order, double a)
{
    const auto a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a;

    switch (order)
    {
        case 2: return { a2, 0.0, a2, 0.0, 0.0, 0.0 };                                  // 2a^2 cos^2
        case 3: return { 0.0, 3.0 * a3 - 3.0 * a, 0.0, a3, 0.0, 0.0 };                  // 4x^3 - 3x
        case 4: return { 3.0 * a4 - 4.0 * a2, 0.0, 4.0 * a4 - 4.0 * a2, 0.0, a4, 0.0 }; // 8x^4 - 8x^2
        case 5:
            return { 0.0, 10.0 * a5 - 15.0 * a3 + 5.0 * a, 0.0, 5.0 * a5 - 5.0 * a3, 0.0, a5 }; // 16x^5 - 20x^3 + 5x
    }

    return {};
}

constexpr double fundamental = 1000.0;

/** Harmonic k's amplitude, or the mean for k = 0. */
double harmonic (const Signal& signal, int k)
{
    return k == 0 ? std::abs (mean (signal)) : amplitudeAt (signal, k * fundamental, rate);
}
} // namespace

TEST (ChebyshevShaperHarmonics, EachOrderGivesTheHarmonicsOfItsPolynomial)
{
    for (const int order : { 2, 3, 4, 5 })
    {
        for (const auto amplitude : { 1.0, 0.5 })
        {
            SCOPED_TRACE (juce::String (order) + " at " + juce::String (amplitude));
            ChebyshevWaveShaper shaper;
            shaper.prepareToPlay ((int) rate, 4800);
            shaper.setOrder (order);

            // With a full-scale sine, T_k (cos x) = cos kx: harmonic k alone.
            auto buffer = stereo (sine (fundamental, 0.2, rate, (float) amplitude));
            shaper.processBlock (buffer);
            const auto settled = slice (channel (buffer, 1), 0.05, 0.2, rate);
            const auto expected = chebyshevHarmonics (order, amplitude);

            for (int k = 0; k <= 5; ++k)
                EXPECT_NEAR (harmonic (settled, k), std::abs (expected[(size_t) k]), 0.005) << "harmonic " << k;
        }
    }
}

TEST (OverdriveHarmonics, EachDistAmountAddsItsShapersHarmonicsInProportion)
{
    // The overdrive's path after the shapers is linear for quiet signals: DC blocker, band EQ and a compressor
    // that stays below its knee. So its gain at each harmonic's frequency, measured with the shapers off, carries
    // the shaped signal x + amount x T_k (x) to the output.
    constexpr double amplitude = 0.1;
    const std::array distParams { OverdriveProcessor::distB, OverdriveProcessor::distC, OverdriveProcessor::distD,
                                  OverdriveProcessor::distE };

    for (const int order : { 2, 3, 4, 5 })
    {
        for (const auto amount : { 1.0, 0.5 })
        {
            SCOPED_TRACE (juce::String (order) + " at " + juce::String (amount));
            OverdriveProcessor overdrive;
            EffectHost host (overdrive);
            host.set ({ { OverdriveProcessor::threshold, 0.0f } });

            std::array<double, 6> chainGain {};
            for (int k = 1; k <= 5; ++k)
                chainGain[(size_t) k] = std::pow (10.0, host.gainAt (k * fundamental) / 20.0);

            host.set ({ { distParams[(size_t) order - 2], (float) amount * 100.0f } });
            const auto output = host.renderSettled (sine (fundamental, 0.6, rate, (float) amplitude), 0.4);

            auto expected = chebyshevHarmonics (order, amplitude);
            for (auto& weight : expected)
                weight *= amount;
            expected[1] += amplitude;

            // The odd polynomials add to the fundamental too, but through the oversampler's delay, which is not
            // made up for: so their fundamental is not a plain sum, and only the input's own is checked.
            for (int k = order % 2 == 0 ? 1 : 2; k <= 5; ++k)
                EXPECT_NEAR (harmonic (output, k) / chainGain[(size_t) k], std::abs (expected[(size_t) k]),
                             0.002 * amplitude + 0.01 * std::abs (expected[(size_t) k]))
                    << "harmonic " << k;
        }
    }
}

TEST (SaturatorHarmonics, TheLimiterStagesShapeASineAsTheirFormulasDo)
{
    // Its equaliser comes first, so its output with the stages off is the sine that the stages are given.
    constexpr double amplitude = 0.6;
    ZesticoProcessor saturator;
    EffectHost host (saturator);
    host.set ({ { ZesticoProcessor::filterMix, 0.0f }, { ZesticoProcessor::useLimiter, 0.0f } });
    const auto input = sine (fundamental, 0.6, rate, (float) amplitude);
    const auto reaching = amplitudeAt (host.renderSettled (input, 0.4), fundamental, rate);

    host.set ({ { ZesticoProcessor::useLimiter, 1.0f } });
    const auto output = host.renderSettled (input, 0.4);

    // y = 1.5 (u - u^3 / 3) of u = tanh (x) / tanh (1), clamped, on one period of the sine, by its own DFT.
    constexpr int steps = 4800;
    std::array<double, 6> expected {};
    for (int i = 0; i < steps; ++i)
    {
        const auto phase = 2.0 * pi * i / steps;
        const auto u = std::tanh (reaching * std::cos (phase)) / std::tanh (1.0);
        const auto y = std::clamp (1.5 * (u - u * u * u / 3.0), -1.0, 1.0);
        for (int k = 1; k <= 5; ++k)
            expected[(size_t) k] += 2.0 * y * std::cos (k * phase) / steps;
    }

    ASSERT_GT (std::abs (expected[3]), 0.005); // enough of it to measure
    for (const int k : { 1, 3, 5 })
        EXPECT_NEAR (amplitudeAt (output, k * fundamental, rate), std::abs (expected[(size_t) k]), 0.002)
            << "harmonic " << k;
    EXPECT_LT (amplitudeAt (output, 2 * fundamental, rate), 1.0e-4); // odd shapes give no even harmonics
}

//==============================================================================
TEST (BitCrusherSteps, AtEachWordLengthTheOutputTakesStepsOfOneOverTwoToTheBits)
{
    for (const int bits : { 2, 4, 8 })
    {
        SCOPED_TRACE (bits);
        BitCrusherProcessor crusher;
        EffectHost host (crusher);
        host.set ({ { BitCrusherProcessor::bits, (float) bits },
                    { BitCrusherProcessor::noise, -100.0f },
                    { BitCrusherProcessor::spread, 100.0f } });

        // From a time when the start-up fade has passed.
        const auto output = host.renderSettled (sine (111.0, 0.8, rate, 0.9f));
        const auto input = slice (sine (111.0, 0.8, rate, 0.9f), 0.3, 1000.0, rate);
        ASSERT_EQ (output.size(), input.size());
        const auto step = 1.0 / std::pow (2.0, bits);

        // Every sample is a whole number of steps, cut towards zero, so the levels are those that a 0.9 sine
        // crosses: floor (0.9 / step) on each side, and zero.
        std::set<long> levels;
        double errorSquares = 0.0;

        for (size_t i = 0; i < output.size(); ++i)
        {
            const auto steps = output[i] / step;
            ASSERT_NEAR (steps, std::round (steps), 1.0e-4) << i;
            ASSERT_LE (std::abs (output[i]), std::abs (input[i]));
            levels.insert (std::lround (steps));
            errorSquares += std::pow (input[i] - output[i], 2.0);
        }

        EXPECT_EQ ((int) levels.size(), 2 * (int) std::floor (0.9 / step) + 1);

        // The error of a cut towards zero is spread evenly over one step, so its RMS is step / sqrt 3 (a rounding
        // quantiser's would be step / sqrt 12). With only a few steps a sine's own shape shows, so not at 2 bits.
        if (bits > 2)
        {
            EXPECT_NEAR (std::sqrt (errorSquares / (double) output.size()) / (step / std::sqrt (3.0)), 1.0, 0.05);
        }
    }
}

} // namespace spinroll::test
