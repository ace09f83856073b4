/*
 * Derives the features of one analysis frame from its samples and spectrum. Samples come first,
 * then the spectrum, which fills the magnitudes and phases that calculateChangeFrom() compares
 * with an earlier frame. Mel bands are built from the spectrum, and their changes, cepstra and
 * cross products from the bands, so each step relies on the one before. Grains and the onset need
 * only the samples. Setting samples or a spectrum of another size resizes the frame and clears its
 * inputs.
 */
#include "dsp/FFT_Frame.h"

#include "dsp/Interpolation.h"
#include "dsp/MelFilterBank.h"

namespace spinroll
{

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;
constexpr float onsetSmoothingSamples = 64.0f;

// Lets frames of different sizes be combined: an index past the end counts as zero.
template <typename Values>
auto valueOrZero (const Values& values, size_t index) noexcept
{
    return index < values.size() ? values[index] : typename Values::value_type {};
}
} // namespace

FFT_Frame::FFT_Frame (int size)
{
    set_FFT_Res (size, defaultNumBands);
}

// A size of 2048 gives 4096 samples, 2048 spectrum values and 1024 magnitude deltas. A negative
// size counts as 0.
void FFT_Frame::set_FFT_Res (int size, int numBands)
{
    const auto length = static_cast<size_t> (std::max (size, 0));
    timeData.resize (2 * length);
    spectrum.resize (length);
    bins.resize (length);
    magnitudeDeltas.resize (length / 2);
    resizeBands (numBands);
    clear();
}

void FFT_Frame::resizeBands (int numBands)
{
    const auto count = static_cast<size_t> (std::max (numBands, 0));

    for (auto* bands : { &mel, &melDelta, &melPhases })
        bands->resize (count);

    for (auto* cepstrum : { &mfcc, &mfcc2 })
        cepstrum->coefficients.resize (count / 2);
}

void FFT_Frame::clear() noexcept
{
    std::ranges::fill (timeData, 0.0f);
    std::ranges::fill (spectrum, Complex {});
    mfcc.flags.clear();
    grainIsBuilt = false;
    onsetSample = 0;
    empty = true;
}

void FFT_Frame::copyFrom (const FFT_Frame& other)
{
    timeData = other.timeData;
    onsetCurve = other.onsetCurve;
    onsetSample = other.onsetSample;
    setPlaceInRecording (other.startPosition, other.lengthFraction);

    spectrum = other.spectrum;
    spectrumStats = other.spectrumStats;
    magnitudeDeltas = other.magnitudeDeltas;
    deltaStats = other.deltaStats;
    bins.resize (spectrum.size());

    mel = other.mel;
    melStats = other.melStats;
    melDelta = other.melDelta;
    melDeltaStats = other.melDeltaStats;
    melPhases = other.melPhases;
    mfcc = other.mfcc;
    mfcc2 = other.mfcc2;

    grain = other.grain;
    grainIsBuilt = other.grainIsBuilt;
    empty = false;
}

void FFT_Frame::setTimeData (std::span<const float> data)
{
    // A new size also empties the spectrum and returns to the default number of bands.
    if (data.size() / 2 != spectrum.size())
        set_FFT_Res (static_cast<int> (data.size() / 2), defaultNumBands);

    // An odd last value is dropped: 5 values make a size of 2, and 4 are copied.
    std::copy_n (data.begin(), timeData.size(), timeData.begin());
    empty = false;
}

void FFT_Frame::setSpectrum (std::span<const Complex> newSpectrum)
{
    if (newSpectrum.size() != spectrum.size())
        set_FFT_Res (static_cast<int> (newSpectrum.size()), defaultNumBands);

    std::ranges::copy (newSpectrum, spectrum.begin());
    empty = false;

    // The lower half is enough, because the spectrum of real samples mirrors it in the upper half.
    for (size_t i = 0; i < spectrum.size() / 2; ++i)
    {
        bins[i].magnitude = std::abs (spectrum[i]);
        bins[i].phase = std::arg (spectrum[i]);
    }
}

void FFT_Frame::setPlaceInRecording (float start, float length) noexcept
{
    startPosition = start;
    lengthFraction = length;
}

void FFT_Frame::calculateChangeFrom (const FFT_Frame& previous, int hop) noexcept
{
    for (size_t i = 0; i < magnitudeDeltas.size(); ++i)
    {
        const auto before = valueOrZero (previous.bins, i);
        // A steady tone at the centre of bin i turns by this angle in one hop. With size 1024 and
        // hop 256, bin 5 turns by 5 pi / 2, the same angle as pi / 2. Measured phases are known
        // only up to full turns, so both sides are wrapped before they are compared.
        const double expectedAdvance = wrapAngle (2.0 * pi * static_cast<double> (i) * hop / getSize());
        auto& bin = bins[i];

        magnitudeDeltas[i] = bin.magnitudeDelta = bin.magnitude - before.magnitude;
        bin.phaseDelta = static_cast<float> (wrapAngle (bin.phase - before.phase));
        bin.phaseDeviation = static_cast<float> ((expectedAdvance - bin.phaseDelta) / pi);
    }

    deltaStats.refreshStats (magnitudeDeltas);
}

void FFT_Frame::calculateMelSpectrum (int numBands, float sampleRate)
{
    resizeBands (numBands);
    buildMelSpec (spectrum, mel, sampleRate, true, melPhases);
    melStats.refreshStats (mel);
}

void FFT_Frame::calculateMelChange (const FFT_Frame& previous) noexcept
{
    // Different band counts do not line up, so the earlier changes and their statistics are kept.
    if (previous.mel.size() != mel.size())
        return;

    // The marker of an empty band is passed on as it is, since subtracting from it would make it
    // look like an ordinary change.
    for (size_t band = 0; band < mel.size(); ++band)
        melDelta[band] = mel[band] == emptyMelBand ? emptyMelBand : mel[band] - previous.mel[band];

    melDeltaStats.refreshStats (melDelta);
}

void FFT_Frame::calculateMFCC (SpectrumTransform& engine, bool second, std::vector<float>& work,
                               std::vector<Complex>& spectrumWork)
{
    auto& [coefficients, stats, flags] = second ? mfcc2 : mfcc;
    const auto length = static_cast<size_t> (engine.getSize());
    const size_t numBands = length / 2;
    const size_t numCoefficients = length / 4;

    // The transform of the bands and their mirror image is their cosine transform, delayed by half a band.
    work.resize (length);
    spectrumWork.resize (length);

    // An engine of size 256 takes 128 bands, mirrored to fill 256 values, and gives up to 64
    // coefficients. Bands that `mel` lacks count as zero.
    for (size_t band = 0; band < numBands; ++band)
        work[band] = work[length - 1 - band] = valueOrZero (mel, band);

    engine.forward (work, spectrumWork, SpectrumTransform::Window::none);
    std::ranges::fill (coefficients, 0.0f);

    // Coefficient 0 stays zero: it would hold the sum of the bands, their overall level, not their
    // shape.
    for (size_t k = 1; k < std::min (numCoefficients, coefficients.size()); ++k)
    {
        const auto halfBand = static_cast<float> (pi * static_cast<double> (k) / static_cast<double> (length));
        // Turning by half a band removes the delay and leaves a real value. For size 8 and bands
        // 1, 0, 0, 0, value 1 is 1 + e^(i pi / 4); turned back by pi / 8 it is 2 cos (pi / 8),
        // about 1.85, apart from any scaling by the engine.
        coefficients[k] = (spectrumWork[k] * std::polar (1.0f, -halfBand)).real();
    }

    stats.refreshStats (coefficients);

    const float mean = stats.sum / static_cast<float> (numBands);
    flags.resize (numCoefficients);

    // Without the test for a deviation above zero, coefficients that are all zero would all be
    // flagged, as 0 >= 0 holds.
    for (size_t k = 0; k < numCoefficients; ++k)
        flags[k] = stats.stdDev > 0.0f && std::abs (valueOrZero (coefficients, k) - mean) >= stats.stdDev;
}

// Both frames need their calculateMelChange() first. The products are real numbers in complex
// form, one for each band of this frame.
void FFT_Frame::calculateMelXCorrelation (const FFT_Frame& other, std::vector<Complex>& products) const
{
    products.resize (melDelta.size());

    for (size_t band = 0; band < melDelta.size(); ++band)
        products[band] = melDelta[band] * valueOrZero (other.melDelta, band);
}

void FFT_Frame::buildGrain (SpectrumTransform& engine)
{
    grain.time = timeData;
    // The added half is zeros. Multiplying spectra correlates in a circle, and the padding keeps
    // the end of one grain from wrapping onto the start of the other.
    grain.time.resize (2 * timeData.size());
    grain.spectrum.assign (timeData.size(), {});
    engine.forward (grain.time, grain.spectrum, SpectrumTransform::Window::none);
    calculateConjugate();
    grain.stats.refreshTimeStats (grain.time);
    grainIsBuilt = true;
}

// Multiplying by a conjugated spectrum correlates two signals, where the plain product would
// convolve them.
void FFT_Frame::calculateConjugate()
{
    grain.conjugate.resize (grain.spectrum.size());
    std::ranges::transform (grain.spectrum, grain.conjugate.begin(), [] (Complex value) { return std::conj (value); });
}

// Values missing on either side count as zero, so spectra of other lengths can be passed.
void FFT_Frame::multiplyGrains (std::span<const Complex> own, const FFT_Frame& other)
{
    correlation.resize (timeData.size());

    for (size_t i = 0; i < correlation.size(); ++i)
        correlation[i] = valueOrZero (own, i) * valueOrZero (other.grain.spectrum, i);
}

void FFT_Frame::calculateOnsetSample()
{
    float meanSquare = 0.0f, envelope = 0.0f, steepestRise = 0.0f;
    onsetCurve.resize (timeData.size());
    onsetSample = 0;

    for (size_t i = 0; i < timeData.size(); ++i)
    {
        // A running mean that moves 1/64 of the way to each squared sample. When silence is
        // followed by samples of 1.0, the envelope goes from 0 to 0.125, then to about 0.176. The
        // rises are 0.125 and 0.051, so the first loud sample is the onset.
        meanSquare += (timeData[i] * timeData[i] - meanSquare) / onsetSmoothingSamples;
        const float before = std::exchange (envelope, std::sqrt (meanSquare));
        onsetCurve[i] = envelope - before;

        // The strict comparison keeps the earliest of equal rises, and leaves the onset at 0 when
        // the envelope never rises.
        if (onsetCurve[i] > steepestRise)
        {
            steepestRise = onsetCurve[i];
            onsetSample = static_cast<int> (i);
        }
    }
}

void FFT_Frame::applyMedianFilter (int width)
{
    // The window is 2 * reach + 1 values wide, so widths 4 and 5 both span 5, and a width of 0 or
    // 1 changes nothing.
    const auto reach = std::max (width, 0) / 2;
    // Windows are taken from a copy, or values already filtered would enter the windows after
    // them.
    const auto unfiltered = spectrum;
    std::vector<Complex> window;

    for (int i = 0; i < getSize(); ++i)
    {
        // The window is cut off at both ends of the spectrum: with a reach of 2, value 0 is the
        // median of values 0 to 2.
        window.assign (unfiltered.begin() + std::max (i - reach, 0),
                       unfiltered.begin() + std::min (i + reach + 1, getSize()));

        const auto median = window.begin() + std::ssize (window) / 2;
        // The squared magnitude sorts as the magnitude does, without a square root. The chosen
        // value is taken whole, with its phase.
        std::ranges::nth_element (window, median, {}, [] (Complex value) { return std::norm (value); });
        spectrum[static_cast<size_t> (i)] = *median;
    }
}

} // namespace spinroll
