#pragma once

#include <juce_dsp/juce_dsp.h>

#include <complex>
#include <span>
#include <vector>

namespace spinroll
{

/** A real FFT of one size, with its analysis window and work space. For one thread at a time; once built, it
    allocates nothing.
*/
class SpectrumTransform
{
public:
    using Complex = std::complex<float>;

    enum class Window
    {
        none,
        hann ///< periodic
    };

    /** The size is rounded up to a power of two, and is at least 2. */
    explicit SpectrumTransform (int size);

    int getSize() const noexcept { return fft.getSize(); }

    /** Transforms getSize() samples (zeros follow a shorter input) into as many bins as `spectrum` has room for. */
    void forward (std::span<const float> samples, std::span<Complex> spectrum, Window) noexcept;

    /** The inverse of an unwindowed forward(). It reads bins 0...getSize() / 2. */
    void inverse (std::span<const Complex> spectrum, std::span<float> samples) noexcept;

    /** Removes the mean, and every harmonic above the given one, from one period of getSize() samples. */
    void keepHarmonics (std::span<float> cycle, int highestHarmonic) noexcept;

private:
    float* scratchSamples() noexcept { return reinterpret_cast<float*> (scratch.data()); }
    void load (std::span<const float> samples) noexcept;
    void invertInto (std::span<float> samples) noexcept;

    juce::dsp::FFT fft;
    std::vector<Complex> scratch;
    std::vector<float> window;
};

} // namespace spinroll
