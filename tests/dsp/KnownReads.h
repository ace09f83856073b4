#pragma once

#include "support/TestRig.h"

#include <array>

namespace spinroll::test
{

/** One stroke of a scratch: a sine of the speed, `depth` at its peak, one turn every `period` samples. */
inline float stroke (int i, float depth, int period)
{
    return depth * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (i) / static_cast<float> (period));
}

/** Holds a stereo read to what it gave when it was first written: each channel's energy and its samples at the probes,
    to float rounding. */
template <size_t numProbes>
void expectKnownRead (const std::array<Signal, 2>& output, const std::array<double, 2>& energy,
                      const std::array<std::array<float, numProbes>, 2>& samples,
                      const std::array<int, numProbes>& probes)
{
    for (size_t c = 0; c < output.size(); ++c)
    {
        double sum = 0.0;

        for (const float sample : output[c])
            sum += (double) sample * sample;

        EXPECT_NEAR (sum, energy[c], 1.0e-6 * energy[c]);

        for (size_t p = 0; p < probes.size(); ++p)
            EXPECT_NEAR (output[c][(size_t) probes[p]], samples[c][p], 1.0e-6f) << "at " << probes[p];
    }
}

} // namespace spinroll::test
