/*
 * Wraps JUCE's in-place real FFT around one scratch buffer. Each public method loads scratch,
 * transforms it there and copies out what fits, so no result survives in it from one call to the
 * next.
 */
#include "dsp/SpectrumTransform.h"

#include <bit>

namespace spinroll
{

// A size of 1000 gives bit_width (999) = 10, hence 1024 points; 1024 stays 1024. The initialisers
// call getSize(), so fft must remain the first member declared.
SpectrumTransform::SpectrumTransform (int size)
    : fft (static_cast<int> (std::bit_width (static_cast<unsigned> (std::max (size, 2) - 1)))),
      scratch (static_cast<size_t> (getSize())),
      window (scratch.size())
{
    const double step = juce::MathConstants<double>::twoPi / getSize();

    for (size_t i = 0; i < window.size(); ++i)
        window[i] = static_cast<float> (0.5 * (1.0 - std::cos (step * static_cast<double> (i))));
}

void SpectrumTransform::load (std::span<const float> samples) noexcept
{
    // The real transform works on twice getSize() floats, which is why scratch holds complex
    // values.
    std::fill (scratch.begin(), scratch.end(), Complex {});
    std::copy_n (samples.begin(), std::min (samples.size(), scratch.size()), scratchSamples());
}

void SpectrumTransform::invertInto (std::span<float> samples) noexcept
{
    fft.performRealOnlyInverseTransform (scratchSamples());
    std::copy_n (scratchSamples(), std::min (samples.size(), scratch.size()), samples.begin());
}

void SpectrumTransform::forward (std::span<const float> samples, std::span<Complex> spectrum, Window shape) noexcept
{
    load (samples);

    if (shape == Window::hann)
        juce::FloatVectorOperations::multiply (scratchSamples(), window.data(), getSize());

    fft.performRealOnlyForwardTransform (scratchSamples());
    std::copy_n (scratch.begin(), std::min (spectrum.size(), scratch.size()), spectrum.begin());
}

void SpectrumTransform::inverse (std::span<const Complex> spectrum, std::span<float> samples) noexcept
{
    const auto end = std::copy_n (spectrum.begin(), std::min (spectrum.size(), scratch.size()), scratch.begin());
    std::fill (end, scratch.end(), Complex {});
    invertInto (samples);
}

void SpectrumTransform::keepHarmonics (std::span<float> cycle, int highestHarmonic) noexcept
{
    load (cycle);
    fft.performRealOnlyForwardTransform (scratchSamples(), true);

    scratch.front() = {};
    // Bin n is the nth harmonic, so a limit of 5 clears from bin 6 up. A limit of 0 or less leaves
    // silence, as bin 0 is already cleared.
    std::fill (scratch.begin() + std::clamp (highestHarmonic, 0, getSize() / 2) + 1, scratch.end(), Complex {});
    invertInto (cycle);
}

} // namespace spinroll
