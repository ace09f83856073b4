/*
 * Renders the wave tables on a background thread. For each of the six types, rebuildWaveforms()
 * samples the plain shape at skewed phases, smooths the jumps and corners found between
 * neighbouring samples, and limits the result to the wanted harmonics. Duller copies for faster
 * playback are then cut from that brightest table. The finished set goes to the owner in one
 * piece, so readers never meet a half-built one.
 */
#include "dsp/Interpolation.h"
#include "dsp/PolyBlep.h"
#include "dsp/SpectrumTransform.h"
#include "dsp/WaveGenerator.h"

#include <atomic>
#include <cstdint>

namespace spinroll
{

namespace
{
using Renderer = WaveGenerator::WaveRenderer;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float halfPi = juce::MathConstants<float>::halfPi;
constexpr float twoPi = juce::MathConstants<float>::twoPi;

constexpr int numDullerLevels = 10;
constexpr int lowestResolution = 4;
constexpr float fullStep = 2.0f;

/** Finds the steps and corners of a shape while its table is filled, and then smooths them. */
class Smoother
{
public:
    // The shape is evaluated at the skewed phase; the plain one advances by the same step at each
    // sample.
    struct Phase
    {
        float plain = 0.0f, skewed = 0.0f;
    };

    Smoother (WaveType shape, float phasePerSample) : type (shape), phaseStep (phasePerSample) {}

    /** Looks between the sample at an index and the next. */
    void inspect (float index, Phase from, Phase to) noexcept
    {
        // Places a jump between two samples by linear interpolation. With phases 3.0 and 3.2
        // around sample 10 and 11, pi is crossed at 10 + 0.1416 / 0.2, about 10.71. A pair that
        // wraps past 2 pi falls instead of rising, so it matches no angle, and the divisor is
        // above zero whenever the test passes.
        const auto addAtCrossing = [&] (DiscontinuityList& list, float angle, float amount)
        {
            if (from.skewed < angle && to.skewed >= angle)
                list.add ({ index + (angle - from.skewed) / (to.skewed - from.skewed), amount });
        };

        if (type == WaveType::square && to.plain < from.plain)
            steps.add ({ index + (twoPi - from.plain) / phaseStep, fullStep });

        if (type == WaveType::fallingSaw)
            addAtCrossing (steps, pi, fullStep);

        if (type == WaveType::risingSaw || type == WaveType::square)
            addAtCrossing (steps, pi, -fullStep);

        if (type == WaveType::triangle)
        {
            // The triangle climbs and falls by 2 / pi per radian, so its slope changes by twice
            // that at a corner, here converted to a change per sample.
            const float slopeChange = 4.0f / pi * phaseStep;
            addAtCrossing (corners, halfPi, -slopeChange);
            addAtCrossing (corners, pi + halfPi, slopeChange);
        }
    }

    void applyTo (std::vector<float>& table) noexcept
    {
        steps.processBlock (table.data(), static_cast<int> (table.size()));
        corners.processBlock (table.data(), static_cast<int> (table.size()));
    }

private:
    WaveType type;
    float phaseStep;
    PolyBlep steps;
    PolyBlamp corners;
};

std::vector<float> renderShape (WaveType type, int length, float numCycles, float skew)
{
    const double phaseStep = juce::MathConstants<double>::twoPi * numCycles / length;
    std::vector<float> table (static_cast<size_t> (length));
    Smoother smoother (type, static_cast<float> (phaseStep));
    Smoother::Phase previous;

    for (size_t k = 0; k < table.size(); ++k)
    {
        // Multiplied out for each sample rather than summed, so that rounding errors do not build
        // up along the table.
        const auto plain = static_cast<float> (wrapAngle (phaseStep * static_cast<double> (k)));
        const Smoother::Phase phase { plain, Renderer::skewAngle (plain, skew) };
        table[k] = Renderer::calculateWaveformValue (phase.skewed, type);

        if (k > 0)
            smoother.inspect (static_cast<float> (k - 1), previous, phase);

        previous = phase;
    }

    // This has to wait until the table is full, since the loop assigns samples and would overwrite
    // earlier corrections.
    smoother.applyTo (table);
    return table;
}
} // namespace

float Renderer::calculateWaveformValue (float phase, WaveType type) noexcept
{
    // Starts at 0, reaches 1 at pi, drops to -1 there and climbs back to 0: three quarters
    // through, 1.5 - 2 gives -0.5.
    const auto risingSaw = [phase] { return phase / pi - (phase < pi ? 0.0f : 2.0f); };

    switch (type)
    {
        case WaveType::sine: return std::sin (phase);
        case WaveType::fallingSaw: return -risingSaw();
        case WaveType::risingSaw: return risingSaw();
        case WaveType::triangle: return 1.0f - std::abs (std::fmod (phase + halfPi, twoPi) - pi) / halfPi;
        case WaveType::square: return phase < pi ? 1.0f : -1.0f;
        case WaveType::noise: break;
    }

    return nextNoiseSample();
}

float Renderer::nextNoiseSample() noexcept
{
    // A multiplicative congruential generator whose state is one whole number for the module, set up as a constant:
    // nothing to run at a thread's end or at the unload, so nothing keeps a host from letting this code go. The
    // renderers that draw from it advance it atomically.
    constexpr std::uint64_t multiplier = 48271, modulus = 2147483647;
    static constinit std::atomic<std::uint32_t> state { 0 };

    // Zero marks a state not yet seeded. The modulus is prime, so a state of 1 or more never turns
    // into 0 and the seeding is not repeated after a stored draw.
    const auto seeded = [] (std::uint32_t current)
    {
        if (current != 0)
            return current;

        // Seeded from the clock at the first draw, so that runs differ.
        return (std::uint32_t) ((std::uint64_t) juce::Time::getHighResolutionTicks() % (modulus - 1)) + 1;
    };

    auto current = state.load (std::memory_order_relaxed);
    std::uint32_t next = 0;

    // A failed exchange reloads current, and the draw is worked out again from there, so two
    // threads do not consume the same state. The product needs 64 bits before the modulo.
    do
        next = (std::uint32_t) ((std::uint64_t) seeded (current) * multiplier % modulus);
    while (! state.compare_exchange_weak (current, next, std::memory_order_relaxed));

    // next lies in 1...modulus - 1, so both ends are reached: 1 maps to -1, and modulus - 1 maps
    // to 1.
    return 2.0f * (float) (next - 1) / (float) (modulus - 2) - 1.0f;
}

// The cosine leaves pi / 2 and 3 pi / 2 where they are and moves the points between: with a skew
// of 0.5, 0 becomes 0.5 and pi becomes about 2.64. Within -1...1 the slope, 1 - skew * sin
// (angle), is never negative, so the warped phase does not run backwards.
float Renderer::skewAngle (float angle, float skew) noexcept
{
    return static_cast<float> (wrapAngle (angle + skew * std::cos (angle)));
}

void Renderer::setResolution (int numSamples)
{
    // Rounded before the comparison, so asking for 3000 while 4096 is in force starts no render.
    numSamples = juce::nextPowerOfTwo (std::max (numSamples, lowestResolution));

    if (resolution.exchange (numSamples) != numSamples)
        request();
}

bool Renderer::isReady() const noexcept
{
    return ! thread.isBusy() && owner.tables.read();
}

void Renderer::rebuildWaveforms()
{
    // The length is taken from the transform, not read again from resolution, which another thread
    // may change during the render. Tone ratio, skew and depth are likewise read once, so all six
    // types share them.
    SpectrumTransform transform (resolution);
    const int length = transform.getSize();
    const float numCycles = owner.toneRatio;
    const float skew = owner.skew;
    const auto depth = static_cast<int> (std::clamp (owner.getBlepOvertoneDepth(), 1.0f, static_cast<float> (length)));
    const int numLevels = owner.buildLevels ? 1 + numDullerLevels : 1;

    auto rendered = std::make_unique<Tables>();
    rendered->liveType = owner.waveType;

    for (int type = 0; type < numWaveTypes; ++type)
    {
        // Leaving here drops the partial set, and the owner keeps its previous tables.
        if (juce::Thread::currentThreadShouldExit())
            return;

        auto brightest = renderShape (static_cast<WaveType> (type), length, numCycles, skew);
        transform.keepHarmonics (brightest, depth);

        auto& levels = rendered->levels[static_cast<size_t> (type)];
        levels.assign (static_cast<size_t> (numLevels), brightest);

        // With 4096 samples, level 1 may keep 1023 harmonics and level 10 just one. At a depth of
        // 128, levels 1 to 3 stay plain copies of the brightest table, and level 4, with 127, is
        // the first to be filtered.
        for (int level = 1; level < numLevels; ++level)
            if (const int highestHarmonic = (length / 2 >> level) - 1; highestHarmonic < depth)
                transform.keepHarmonics (levels[static_cast<size_t> (level)], highestHarmonic);
    }

    owner.refreshWave (std::move (rendered));
}

} // namespace spinroll
