/*
 * Runs audio in place through a chain of identical filter sections, and moves their shared
 * coefficients towards a new design in small steps. glideTo() sets the target, process() advances
 * the glide before it filters each short run, and filterRun() holds the coefficients fixed for
 * that run. The filter memory is kept per channel and stage between calls, so blocks join without
 * a break.
 */
#include "dsp/BiquadCascade.h"

#include <complex>

namespace spinroll
{

namespace
{
constexpr int samplesPerGlideStep = 10;
}

BiquadCascade::Section BiquadCascade::Section::normalised (const std::array<double, 6>& design) noexcept
{
    const auto [n0, n1, n2, d0, d1, d2] = design;
    return { n0 / d0, n1 / d0, n2 / d0, d1 / d0, d2 / d0 };
}

double BiquadCascade::Section::getMagnitudeForFrequency (double hertz, double sampleRate) const noexcept
{
    // Stands for a delay of one sample at this frequency: 1 at 0 Hz and -1 at half the sample
    // rate. std::norm() gives squared magnitudes, hence the square root below.
    const auto delay = std::polar (1.0, -juce::MathConstants<double>::twoPi * hertz / sampleRate);
    return std::sqrt (std::norm (b0 + delay * (b1 + delay * b2)) / std::norm (1.0 + delay * (a1 + delay * a2)));
}

void BiquadCascade::glideTo (const Section& section, int glideSamples) noexcept
{
    if (section == target)
        return;

    target = section;
    glideRemaining = std::max (glideSamples, 0);

    if (glideRemaining == 0)
        current = target;
}

void BiquadCascade::advanceGlide (int numSamples) noexcept
{
    // Taking a share of what remains makes the glide linear: 40 samples in steps of 10 give shares
    // of 1/4, 1/3, 1/2 and 1, and the last lands on the target. glideRemaining must be above zero
    // here, which process() checks.
    const double share = std::min (static_cast<double> (numSamples) / glideRemaining, 1.0);
    glideRemaining = std::max (glideRemaining - numSamples, 0);

    for (const auto coefficient : { &Section::b0, &Section::b1, &Section::b2, &Section::a1, &Section::a2 })
        current.*coefficient = std::lerp (current.*coefficient, target.*coefficient, share);
}

void BiquadCascade::process (juce::AudioBuffer<float>& buffer, int numStages,
                             std::array<bool, maxChannels> channelFlags) noexcept
{
    numStages = std::clamp (numStages, 0, maxStages);
    const size_t numChannels = std::min (static_cast<size_t> (buffer.getNumChannels()), maxChannels);

    for (int done = 0; done < buffer.getNumSamples();)
    {
        int count = buffer.getNumSamples() - done;

        if (glideRemaining > 0)
        {
            // With 25 samples of glide left, a block of 64 is filtered in runs of 10, 10, 10 and
            // 34.
            count = std::min (count, samplesPerGlideStep);
            advanceGlide (count);
        }

        for (size_t channel = 0; channel < numChannels; ++channel)
            if (channelFlags[channel])
                filterRun (buffer.getWritePointer (static_cast<int> (channel), done), count, states[channel],
                           numStages);

        done += count;
    }

    // A resting section must not replay old audio when it is next used, and one bad sample must not stay for ever.
    for (size_t channel = 0; channel < maxChannels; ++channel)
        for (int stage = 0; stage < maxStages; ++stage)
            if (auto& state = states[channel][static_cast<size_t> (stage)];
                stage >= numStages || ! channelFlags[channel] || ! std::isfinite (state.first + state.second))
                state = {};
}

void BiquadCascade::filterRun (float* samples, int numSamples, Stages& stages, int numStages) const noexcept
{
    const auto [b0, b1, b2, a1, a2] = current;
    auto* const firstStage = stages.data();

    for (int i = 0; i < numSamples; ++i)
    {
        double value = samples[i];

        for (auto* state = firstStage; state != firstStage + numStages; ++state)
        {
            const double input = value;
            value = b0 * input + state->first;
            // This needs the old state->second, so it must come before the line that replaces it.
            state->first = b1 * input - a1 * value + state->second;
            state->second = b2 * input - a2 * value;
        }

        samples[i] = static_cast<float> (value);
    }
}

} // namespace spinroll
