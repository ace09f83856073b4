/*
 * Sums the squares of a running signal into bins of 64 samples and turns stretches of bins into
 * RMS levels on request. add() gathers the open bin across block borders, stores it when full and
 * only then raises the count of finished bins. getLevel() uses that count to stay within bins that
 * are finished and not yet overwritten.
 */
#include "turntable/StreamLevels.h"

namespace spinroll
{
void StreamLevels::prepare (int samplesToKeep)
{
    // A new vector is built because atomics cannot be moved when one is resized. The extra bin
    // covers the remainder: 2,646,000 samples make 41,343 whole bins, so 41,344 are kept.
    energies = decltype (energies) ((size_t) (samplesToKeep / samplesPerBin + 1));
    numBinsDone = 0;
    openBin = {};
    samplesInOpenBin = 0;
    openBinIndex = 0;
}

namespace
{
using Lanes = float __attribute__ ((vector_size (4 * sizeof (float))));

/** The sum of the squares, in four running sums at once, which the compiler will not do by itself. */
float energyOf (const float* samples, int length) noexcept
{
    constexpr int numLanes = 4;
    Lanes sums {};
    int i = 0;

    for (; i + numLanes <= length; i += numLanes)
    {
        Lanes lanes;
        // The copy allows samples at any address, whereas reading them through a Lanes pointer
        // would need its alignment.
        std::memcpy (&lanes, samples + i, sizeof (lanes));
        sums += lanes * lanes;
    }

    auto energy = (sums[0] + sums[1]) + (sums[2] + sums[3]);

    for (; i < length; ++i)
        energy += samples[i] * samples[i];

    return energy;
}
} // namespace

void StreamLevels::add (const juce::AudioBuffer<float>& block) noexcept
{
    const auto channelsInUse = std::min (numChannels, (size_t) block.getNumChannels());
    const auto* const* samples = block.getArrayOfReadPointers();

    for (int done = 0; done < block.getNumSamples();)
    {
        const auto length = std::min (block.getNumSamples() - done, samplesPerBin - samplesInOpenBin);

        for (size_t channel = 0; channel < channelsInUse; ++channel)
            openBin[channel] += energyOf (samples[channel] + done, length);

        done += length;

        if ((samplesInOpenBin += length) < samplesPerBin)
            continue;

        auto& bin = energies[openBinIndex];

        // A channel that the block lacks stores its 0, so no old energy survives in a reused bin.
        for (size_t channel = 0; channel < numChannels; ++channel)
            bin[channel].store (std::exchange (openBin[channel], 0.0f), std::memory_order_relaxed);

        samplesInOpenBin = 0;
        openBinIndex = openBinIndex + 1 < energies.size() ? openBinIndex + 1 : 0;

        // Only this thread counts the bins: a release store publishes the one just closed, without a locked increment.
        numBinsDone.store (numBinsDone.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    }
}

float StreamLevels::getLevel (juce::int64 startTime, int length) const noexcept
{
    const auto newest = numBinsDone.load();
    const auto first = startTime / samplesPerBin;
    // At least one bin is read, however short the stretch. Start 130 and length 200 give bins 2 to
    // 4, as 330 / 64 is 5.
    const auto end = std::min (newest, std::max (first + 1, (startTime + length) / samplesPerBin));

    // The sign is tested on the time itself, since -10 / 64 truncates to bin 0.
    if (startTime < 0 || first >= end || first < newest - (juce::int64) energies.size())
        return 0.0f;

    auto level = 0.0f;

    for (size_t channel = 0; channel < numChannels; ++channel)
    {
        auto energy = 0.0f;

        for (auto bin = first; bin < end; ++bin)
            energy += energies[(size_t) bin % energies.size()][channel].load (std::memory_order_relaxed);

        level += std::sqrt (energy / (float) ((end - first) * samplesPerBin)) / (float) numChannels;
    }

    // add() sums the block as it came, so a NaN in the input can reach this point.
    return std::isfinite (level) ? level : 0.0f;
}
} // namespace spinroll
