#include "effects/spectral/VocoderChannelState.h"

#include "dsp/FFTProcessor.h"

namespace spinroll
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

/** The phase by which a frequency of one bin advances in one hop. */
constexpr float radiansPerBin = twoPi / VocoderChannelState::hopsPerFrame;

/** Two Hann windows, overlapped four times, sum to 1.5. */
constexpr float overlapGain = 2.0f / 3.0f;

constexpr float quietestMagnitude = 1.0e-5f;
constexpr float smallestShift = 0.001f;

/** Moves the samples towards the start, and returns the room that this leaves at the end. */
std::span<float> advance (std::vector<float>& samples, size_t distance) noexcept
{
    std::shift_left (samples.begin(), samples.end(), static_cast<std::ptrdiff_t> (distance));
    return std::span (samples).last (distance);
}
} // namespace

float wrap_phase (float radians) noexcept
{
    return static_cast<float> (radians - juce::MathConstants<double>::twoPi * std::floor (radians / twoPi + 0.5));
}

void VocoderChannelState::prepare (int frameLength)
{
    const auto length = static_cast<size_t> (frameLength);

    for (auto* samples : { &inputFrame, &outputFrame, &accumulator, &synthesisWindow })
        samples->assign (length, 0.0f);

    spectrum.assign (length, {});
    outputSpectrum.assign (length, {});
    bins.assign (length / 2, {});

    for (size_t i = 0; i < length; ++i)
        synthesisWindow[i] =
            overlapGain * 0.5f * (1.0f - std::cos (twoPi * static_cast<float> (i) / static_cast<float> (length)));
}

void VocoderChannelState::processHop (std::span<float> hop, float pitchRatio, FFTProcessor& transforms) noexcept
{
    std::ranges::copy (hop, advance (inputFrame, hop.size()).begin());

    transforms.calculateFFT (inputFrame, spectrum, true);
    alterFFT (pitchRatio);
    transforms.inverseFFT (outputFrame, outputSpectrum);

    juce::FloatVectorOperations::addWithMultiply (accumulator.data(), outputFrame.data(), synthesisWindow.data(),
                                                  accumulator.size());
    std::copy_n (accumulator.begin(), hop.size(), hop.begin());
    std::ranges::fill (advance (accumulator, hop.size()), 0.0f);
}

void VocoderChannelState::alterFFT (float pitchRatio) noexcept
{
    const bool isShifted = std::abs (pitchRatio - 1.0f) >= smallestShift;
    std::ranges::fill (outputSpectrum, Complex {});

    for (auto& bin : bins)
        bin.synthesisMagnitude = 0.0f;

    for (size_t i = 0; i < bins.size(); ++i)
    {
        const float magnitude = std::sqrt (std::norm (spectrum[i]));

        if (! (magnitude >= quietestMagnitude && std::isfinite (magnitude)))
        {
            bins[i].lastPhase = 0.0f;
            continue;
        }

        const float phase = std::arg (spectrum[i]);
        const float turned = phase - std::exchange (bins[i].lastPhase, phase);
        const auto target = static_cast<size_t> (pitchRatio * static_cast<float> (i) + 0.5f);

        if (! isShifted)
        {
            bins[i].synthesisPhase = phase;
            outputSpectrum[i] = spectrum[i];
        }
        else if (target < bins.size())
        {
            const float expected = radiansPerBin * static_cast<float> (i % hopsPerFrame);
            const float frequency = static_cast<float> (i) + wrap_phase (turned - expected) / radiansPerBin;
            bins[target].synthesisMagnitude += magnitude;
            bins[target].synthesisFrequency = frequency * pitchRatio;
        }
    }

    if (isShifted)
        resynthesise();
}

// The inverse transform takes the upper half of the spectrum to mirror the lower.
void VocoderChannelState::resynthesise() noexcept
{
    for (size_t i = 0; i < bins.size(); ++i)
    {
        if (auto& bin = bins[i]; bin.synthesisMagnitude != 0.0f)
        {
            bin.synthesisPhase = wrap_phase (bin.synthesisPhase + radiansPerBin * bin.synthesisFrequency);
            outputSpectrum[i] = std::polar (bin.synthesisMagnitude, bin.synthesisPhase);
        }
    }
}

} // namespace spinroll
