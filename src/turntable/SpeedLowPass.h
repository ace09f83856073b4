#pragma once

#include "support/RampFill.h"
#include "support/SteadyValues.h"

#include <juce_dsp/juce_dsp.h>

#include <span>

namespace spinroll
{
/** A second-order low-pass for speed curves. At tens of hertz a single-precision filter has no unity gain, which would
    put the deck out of tune, so coefficients and state are double. It passes its input until it has been designed.
*/
class SpeedLowPass
{
public:
    /** Keeps the state, and never allocates. The cut-off is limited to what the rate can hold. */
    void design (double sampleRate, double cutoffHz, double q) noexcept
    {
        const auto cutoff = juce::jlimit (1.0 / sampleRate, sampleRate / 2.0, cutoffHz);
        const auto c = juce::dsp::IIR::ArrayCoefficients<double>::makeLowPass (sampleRate, cutoff, q);
        const auto a0 = c[3];
        b0 = c[0] / a0;
        b1 = c[1] / a0;
        b2 = c[2] / a0;
        a1 = c[4] / a0;
        a2 = c[5] / a0;
    }

    void reset() noexcept { settleOn (0.0f); }

    /** As if it had been given this speed for ever. */
    void settleOn (float speed) noexcept { x1 = x2 = y1 = y2 = speed; }

    float process (float speed) noexcept
    {
        const double x = speed;
        const auto y = b0 * x + b1 * x1 + b2 * x2 - a2 * y2 - a1 * y1;
        x2 = std::exchange (x1, x);
        y2 = std::exchange (y1, y);
        return (float) y;
    }

    void process (std::span<float> speeds) noexcept
    {
        // Settled on the one speed that it is given throughout, the filter gives the same all along.
        if (! speeds.empty() && isSettledOn (speeds.front()) && holdsOneValue (speeds))
        {
            std::ranges::fill (speeds, getOutput());
            return;
        }

        for (auto& speed : speeds)
            speed = process (speed);
    }

    /** Filters a ramp's next values into the speeds, as fillFromRamp() and then process() would, in one loop: the
        ramp's steps then overlap the filter's, which each wait for the one before.
    */
    template <typename Ramp>
    void processRamp (Ramp& ramp, std::span<float> speeds) noexcept
    {
        if (! ramp.isSmoothing())
        {
            fillFromRamp (ramp, speeds);
            process (speeds);
            return;
        }

        auto steps = ramp;
        auto filter = *this;

        for (auto& speed : speeds)
            speed = filter.process (static_cast<float> (steps.getNextValue()));

        ramp = steps;
        *this = filter;
    }

    /** What the last sample gave, which a settled filter gives again. */
    float getOutput() const noexcept { return (float) y1; }

    /** Whether a sample of this speed would leave the state as it is. */
    bool isSettledOn (float speed) const noexcept
    {
        const double x = speed;
        return x1 == x && x2 == x && y2 == y1 && b0 * x + b1 * x1 + b2 * x2 - a2 * y2 - a1 * y1 == y1;
    }

private:
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

/** The time in which a speed or a crossfader gain reaches a new target. */
inline constexpr double controlRampSeconds = 0.005;
} // namespace spinroll
