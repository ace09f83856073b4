/*
 * Builds a curve that falls from 1 towards 0 and adds scaled copies of it to the output, starting
 * at fractional sample positions. The raw curve is computed once and shared; each generator
 * resamples it to its own limiting frequency and keeps the result in stretchedBlep. Callers queue
 * entries, which processBlock() mixes and moves on block by block until they have run past the
 * curve. The queue is worked on under its own lock.
 */
#include "dsp/MinBlepGenerator.h"

#include "dsp/SimpleResampler.h"

#include <complex>
#include <numeric>

namespace spinroll
{

namespace
{
using Spectrum = std::vector<std::complex<double>>;

constexpr double pi = juce::MathConstants<double>::pi;
constexpr int overSampling = 8;
constexpr int zeroCrossings = 10;
constexpr double sincShare = 0.9;
constexpr double fadedShare = 0.1;
constexpr float lowestLimitingFreq = 0.001f;
constexpr int mostPendingBeforeAdding = 10;

// The values are the sign of the exponent in transform().
enum Direction
{
    forward = -1,
    inverse = 1
};

// A direct sum over all pairs, so the time grows with the square of the length, but any length
// will do, such as the 161 points of the sinc. Only the inverse divides by the length, so a round
// trip restores the signal.
Spectrum transform (const Spectrum& input, Direction direction)
{
    const auto length = static_cast<double> (input.size());
    Spectrum output (input.size());

    for (size_t k = 0; k < input.size(); ++k)
        for (size_t i = 0; i < input.size(); ++i)
            output[k] +=
                input[i]
                * std::polar (direction == inverse ? 1.0 / length : 1.0,
                              static_cast<double> (direction) * 2.0 * pi * static_cast<double> (k * i) / length);

    return output;
}

/** Transforms, applies a function to every bin, and transforms back. */
template <typename Function>
std::vector<double> mapSpectrum (std::span<const double> signal, Function&& function)
{
    auto spectrum = transform (Spectrum (signal.begin(), signal.end()), forward);
    std::ranges::transform (spectrum, spectrum.begin(), function);

    std::vector<double> result (signal.size());
    // The signals are real and both functions keep the spectrum's symmetry, so the imaginary parts
    // are mere rounding residue.
    std::ranges::transform (transform (spectrum, inverse), result.begin(), [] (auto value) { return value.real(); });
    return result;
}

std::vector<double> makeWindowedSinc()
{
    std::vector<double> values (2 * zeroCrossings * overSampling + 1);

    for (size_t i = 0; i < values.size(); ++i)
    {
        const double position = static_cast<double> (i) / static_cast<double> (values.size() - 1);
        const double angle = pi * sincShare * zeroCrossings * (2.0 * position - 1.0);
        const double blackman = 0.42 - 0.5 * std::cos (2.0 * pi * position) + 0.08 * std::cos (4.0 * pi * position);
        // At the middle point, i = 80 of 161, the angle is 0 and the quotient would be 0 / 0; its
        // limit, 1, is used.
        values[i] = blackman * (angle != 0.0 ? std::sin (angle) / angle : 1.0);
    }

    return values;
}

void fadeEnd (std::vector<float>& table)
{
    const auto length = static_cast<double> (table.size());
    const double fadeLength = fadedShare * length;

    for (double k = 0.0; k < fadeLength; ++k)
        table[static_cast<size_t> (length - fadeLength + k)] *= static_cast<float> (1.0 - k / (fadeLength - 1.0));
}
} // namespace

MinBlepGenerator::MinBlepGenerator()
{
    filterBlep();
}

std::vector<double> MinBlepGenerator::RealCepstrum (std::span<const double> signal)
{
    // The floor keeps the logarithm finite for a bin of magnitude 0.
    return mapSpectrum (signal, [] (auto bin)
                        { return std::log (std::max (std::abs (bin), std::numeric_limits<double>::min())); });
}

// Folds the second half of the cepstrum onto the first, which moves the impulse's energy to its
// start while keeping the magnitudes. Of 8 entries, 0 and 4 are kept, 1 to 3 doubled, and 5 to 7
// left at 0.
std::vector<double> MinBlepGenerator::MinimumPhase (std::span<const double> cepstrum)
{
    const size_t half = cepstrum.size() / 2;
    std::vector<double> folded (cepstrum.size());

    for (size_t i = 0; i < cepstrum.size(); ++i)
    {
        if (i == 0 || 2 * i == cepstrum.size())
            folded[i] = cepstrum[i];
        else if (i < half)
            folded[i] = 2.0 * cepstrum[i];
    }

    return mapSpectrum (folded, [] (auto bin) { return std::exp (bin); });
}

std::vector<float> MinBlepGenerator::buildBlep()
{
    auto step = MinimumPhase (RealCepstrum (makeWindowedSinc()));
    // The running sum turns the impulse into a step.
    std::partial_sum (step.begin(), step.end(), step.begin());

    std::vector<float> correction;

    // The first entry is exactly 1, and the last is step.front() / step.back(), a remainder that
    // the fade then takes down. For 161 entries the fade covers indices 144 to 160.
    for (const double value : step)
        correction.push_back (static_cast<float> (1.0 + (step.front() - value) / step.back()));

    fadeEnd (correction);
    return correction;
}

const std::vector<float>& MinBlepGenerator::getRawTable()
{
    // Initialised once, on the first call, which bears the cost of four transforms. The language
    // makes this safe across threads.
    static const auto table = buildBlep();
    return table;
}

juce::Array<float> MinBlepGenerator::getMinBlepArray()
{
    return { getRawTable().data(), static_cast<int> (getRawTable().size()) };
}

void MinBlepGenerator::setLimitingFreq (float fraction)
{
    // The lower bound keeps the stretch rate above 0 and the table's length finite.
    limitingFreq = std::clamp (fraction, lowestLimitingFreq, 1.0f);
    filterBlep();
}

void MinBlepGenerator::filterBlep()
{
    // A lower limit gives a longer curve: at 1 the rate is 4 and 161 entries become 40, at 0.5 the
    // rate is 2 and they become 80.
    const float stretchRate = limitingFreq * 0.5f * overSampling;
    auto lowered = getMinBlepArray();
    const auto length = static_cast<int> (static_cast<float> (lowered.size()) / stretchRate);
    stretchedBlep.assign (static_cast<size_t> (length), 0.0f);

    // The resampler's filter starts from rest, so it is given a curve that starts at 0.
    juce::FloatVectorOperations::add (lowered.data(), -1.0f, lowered.size());
    SimpleResampler().resampleConstantRate (stretchedBlep.data(), lowered.data(), lowered.size(), 0.0, length,
                                            stretchRate, false);
    juce::FloatVectorOperations::add (stretchedBlep.data(), 1.0f, length);

    if (std::ranges::any_of (stretchedBlep, [] (float value) { return std::isnan (value); }))
        std::ranges::fill (stretchedBlep, 0.0f);
}

void MinBlepGenerator::addBlep (BlepOffset blep)
{
    const juce::ScopedLock guard (pendingBleps.getLock());
    blep.rate = overSampling * limitingFreq;

    // Tested before adding, so this method fills the queue to 11 entries at most and drops what
    // comes after. addBlepArray() has no such limit and leaves each rate as it was given.
    if (pendingBleps.size() <= mostPendingBeforeAdding)
        pendingBleps.add (blep);
}

void MinBlepGenerator::addBlepArray (const juce::Array<BlepOffset>& bleps)
{
    pendingBleps.addArray (bleps.data(), bleps.size());
}

// Hands the entries over: they leave the queue, so processBlock() will not mix them.
juce::Array<MinBlepGenerator::BlepOffset> MinBlepGenerator::getNextBleps()
{
    const juce::ScopedLock guard (pendingBleps.getLock());
    juce::Array<BlepOffset> bleps;
    bleps.addArray (std::as_const (pendingBleps).data(), pendingBleps.size());
    pendingBleps.clearQuick();
    return bleps;
}

void MinBlepGenerator::processBlock (float* output, int numSamples)
{
    const juce::ScopedLock guard (pendingBleps.getLock());

    for (auto& blep : pendingBleps)
    {
        mix (blep, output, numSamples);
        // The offset is the place in the curve of the next block's first sample. One of -10 starts
        // the curve at sample 10; after a block of 16 it is 6, and the curve goes on from there.
        blep.offset += static_cast<float> (numSamples);
    }

    // The negated comparison also removes an entry whose offset is NaN, which would otherwise stay
    // for good.
    pendingBleps.removeIf ([this] (const BlepOffset& blep)
                           { return ! (blep.offset <= static_cast<float> (stretchedBlep.size())); });
}

void MinBlepGenerator::mix (const BlepOffset& blep, float* output, int numSamples) const noexcept
{
    if (std::isnan (blep.magnitude))
        return;

    for (int i = 0; i < numSamples; ++i)
    {
        const float position = blep.offset + static_cast<float> (i);

        if (position >= 0.0f && position < static_cast<float> (stretchedBlep.size()))
        {
            const auto index = static_cast<size_t> (position);
            // The last entry has no successor and is paired with itself. A position of 3.25 mixes
            // 0.75 of entry 3 with 0.25 of entry 4.
            const float next = stretchedBlep[std::min (index + 1, stretchedBlep.size() - 1)];
            output[i] += blep.magnitude * std::lerp (stretchedBlep[index], next, position - std::floor (position));
        }
    }
}

} // namespace spinroll
