#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace spinroll
{

/** Up to eight identical second-order sections in series on each of two channels, in double precision, whose
    coefficients glide to each new design. Silent until it has one. For one thread at a time; allocates nothing.
*/
class BiquadCascade
{
public:
    static constexpr int maxStages = 8;
    static constexpr size_t maxChannels = 2;

    /** One section, divided through by its a0. */
    struct Section
    {
        /** From b0, b1, b2, a0, a1, a2, as juce::dsp::IIR::ArrayCoefficients gives them. */
        static Section normalised (const std::array<double, 6>& design) noexcept;

        double getMagnitudeForFrequency (double hertz, double sampleRate) const noexcept;
        bool operator== (const Section&) const = default;

        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    /** Glides from the present coefficients to a section. Nothing changes when that is the target already. */
    void glideTo (const Section& section, int glideSamples) noexcept;

    /** Filters the flagged channels in place through the first numStages sections. */
    void process (juce::AudioBuffer<float>& buffer, int numStages, std::array<bool, maxChannels> channelFlags) noexcept;

private:
    struct State
    {
        double first = 0.0, second = 0.0;
    };

    using Stages = std::array<State, maxStages>;

    void advanceGlide (int numSamples) noexcept;
    void filterRun (float* samples, int numSamples, Stages& stages, int numStages) const noexcept;

    Section current, target;
    int glideRemaining = 0;
    std::array<Stages, maxChannels> states {};
};

} // namespace spinroll
