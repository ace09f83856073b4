#pragma once

#include <complex>
#include <span>
#include <vector>

namespace spinroll
{

class FFTProcessor;

/** Brings a phase into -pi...pi. */
float wrap_phase (float radians) noexcept;

/** One channel of the phase vocoder. Only prepare() allocates. */
class VocoderChannelState
{
public:
    static constexpr int hopsPerFrame = 4;

    /** The length is that of the transform, and at least hopsPerFrame. */
    void prepare (int frameLength);

    /** Takes one hop of input and replaces it with one of output, which lags by the rest of a frame. */
    void processHop (std::span<float> hop, float pitchRatio, FFTProcessor& transforms) noexcept;

private:
    using Complex = std::complex<float>;

    /** Frequencies are in bins. */
    struct Bin
    {
        float lastPhase = 0.0f;
        float synthesisMagnitude = 0.0f;
        float synthesisFrequency = 0.0f;
        float synthesisPhase = 0.0f;
    };

    void alterFFT (float pitchRatio) noexcept;
    void resynthesise() noexcept;

    std::vector<float> inputFrame, outputFrame, accumulator, synthesisWindow;
    std::vector<Complex> spectrum, outputSpectrum;
    std::vector<Bin> bins;
};

} // namespace spinroll
