#pragma once

#include "dsp/FrameStats.h"
#include "dsp/SpectrumTransform.h"

namespace spinroll
{

/** One bin of an analysed frame. Angles are in radians. */
struct FFT_Bin
{
    float magnitude = 0.0f;
    float phase = 0.0f;
    float magnitudeDelta = 0.0f; ///< since the previous frame
    float phaseDelta = 0.0f;     ///< since the previous frame, 0...2 pi
    float phaseDeviation = 0.0f; ///< the advance expected over one hop less the measured one, in units of pi
};

/** The analysis of one short stretch of audio, for an FFT size N: spectrum, mel bands, cepstrum and their changes.

    A refill at the same size allocates nothing. The grain and onset arrays are only made when first calculated.
    A frame has no lock of its own.
*/
class FFT_Frame
{
public:
    using Complex = std::complex<float>;

    static constexpr int defaultNumBands = 128;

    /** A set of mel-cepstral coefficients, half as many as there are bands. The first stays 0. */
    struct Cepstrum
    {
        std::vector<float> coefficients;
        FrameStats stats;
        std::vector<bool> flags; ///< which lie at least one standard deviation from the mean
    };

    /** The samples padded to twice their length, with their transform. */
    struct Grain
    {
        std::vector<float> time;
        std::vector<Complex> spectrum, conjugate;
        FrameStats stats;
    };

    explicit FFT_Frame (int size);

    /** Resizes the arrays, and clears the frame. */
    void set_FFT_Res (int size, int numBands);

    /** Zeroes the samples and the spectrum; the next fill overwrites the rest. */
    void clear() noexcept;

    /** Takes everything but the bin records and the correlation from another frame. */
    void copyFrom (const FFT_Frame& other);

    /** Takes 2 N values: N samples and their padding. The frame is resized to suit. */
    void setTimeData (std::span<const float> data);

    /** Takes N bins, and derives magnitudes and phases for the lower half. The frame is resized to suit. */
    void setSpectrum (std::span<const Complex> newSpectrum);

    /** Where the samples came from, as fractions of the recording's length. */
    void setPlaceInRecording (float start, float length) noexcept;

    //==============================================================================
    void refreshSpectrumStats() noexcept { spectrumStats.refreshSpectrumStats (spectrum); }

    /** The bins' deltas against the frame that began `hop` samples earlier. */
    void calculateChangeFrom (const FFT_Frame& previous, int hop) noexcept;

    void calculateMelSpectrum (int numBands, float sampleRate);

    /** Does nothing when the other frame has another number of bands. An empty band's delta is emptyMelBand. */
    void calculateMelChange (const FFT_Frame& previous) noexcept;

    /** The cosine transform of the mel bands, through an engine twice as long as the bands that are to count. The work
        arrays are sized as needed.
    */
    void calculateMFCC (SpectrumTransform& engine, bool second, std::vector<float>& work,
                        std::vector<Complex>& spectrumWork);

    /** Per band, the product of the two frames' mel deltas. */
    void calculateMelXCorrelation (const FFT_Frame& other, std::vector<Complex>& products) const;

    /** For the whole grain spectrum, the engine's size is 2 N. */
    void buildGrain (SpectrumTransform& engine);

    /** Each fills getCorrelation() with a product by the other frame's grain spectrum: the first of this frame's grain
        spectrum, the second of its conjugate.
    */
    void calculateCrossCorrelation (const FFT_Frame& other) { multiplyGrains (grain.spectrum, other); }
    void calculateConvolution (const FFT_Frame& other) { multiplyGrains (grain.conjugate, other); }

    /** Finds the steepest rise of the samples' envelope. */
    void calculateOnsetSample();
    void moveOnsetForward() { calculateOnsetSample(); }

    /** Replaces each bin by the median, by magnitude, of those within width / 2 of it (of two, the larger). */
    void applyMedianFilter (int width);

    //==============================================================================
    int getSize() const noexcept { return static_cast<int> (spectrum.size()); }
    bool isEmpty() const noexcept { return empty; }
    bool hasGrain() const noexcept { return grainIsBuilt; }
    float getStartPosition() const noexcept { return startPosition; }
    float getLengthFraction() const noexcept { return lengthFraction; }
    int getOnsetSample() const noexcept { return onsetSample; }

    std::span<const float> getTimeData() const noexcept { return timeData; }
    std::span<const float> getOnsetCurve() const noexcept { return onsetCurve; }
    std::span<const Complex> getSpectrum() const noexcept { return spectrum; }
    std::span<const Complex> getCorrelation() const noexcept { return correlation; }

    /** N records, which span the whole sample rate. Only the lower half is filled. */
    std::span<const FFT_Bin> getBins() const noexcept { return bins; }
    std::span<const float> getMagnitudeDeltas() const noexcept { return magnitudeDeltas; }

    /** log10 levels, or emptyMelBand. */
    std::span<const float> getMel() const noexcept { return mel; }
    std::span<const float> getMelDelta() const noexcept { return melDelta; }
    std::span<const float> getMelPhases() const noexcept { return melPhases; }
    const Cepstrum& getMfcc (bool second = false) const noexcept { return second ? mfcc2 : mfcc; }
    const Grain& getGrain() const noexcept { return grain; }

    const FrameStats& getSpectrumStats() const noexcept { return spectrumStats; }
    const FrameStats& getDeltaStats() const noexcept { return deltaStats; }
    const FrameStats& getMelStats() const noexcept { return melStats; }
    const FrameStats& getMelDeltaStats() const noexcept { return melDeltaStats; }

private:
    void resizeBands (int numBands);
    void calculateConjugate();
    void multiplyGrains (std::span<const Complex> own, const FFT_Frame& other);

    std::vector<float> timeData, onsetCurve;
    float startPosition = 0.0f, lengthFraction = 0.0f;
    int onsetSample = 0;
    bool empty = true, grainIsBuilt = false;

    std::vector<Complex> spectrum, correlation;
    std::vector<FFT_Bin> bins;
    std::vector<float> magnitudeDeltas;
    std::vector<float> mel, melDelta, melPhases;
    FrameStats spectrumStats, deltaStats, melStats, melDeltaStats;
    Cepstrum mfcc, mfcc2;
    Grain grain;

    JUCE_DECLARE_NON_COPYABLE (FFT_Frame)
};

} // namespace spinroll
