/*
 * Reduces a clip to one RMS value per channel and bin. The level queries first call catchUp(),
 * which takes the stale range from the memory and measures just the bins that it touches, so the
 * cost of a change falls on the reader. The private methods that use the bins expect `lock` to be
 * held.
 */
#include "dsp/ClipOverview.h"

namespace spinroll
{

namespace
{
constexpr float extraBinsPerStep = 3.0f;
constexpr int samplesPerCopy = 32768;

int countBins (int numSamples, int binSize) noexcept
{
    // Rounds up, so that a partial last bin counts: 600 samples in bins of 256 make 3.
    return numSamples > 0 ? (numSamples - 1) / binSize + 1 : 0;
}
} // namespace

int ClipOverview::getSamplesPerBin() const
{
    const juce::ScopedLock guard (lock);
    return samplesPerBin;
}

void ClipOverview::build (int binSize)
{
    const juce::ScopedLock guard (lock);
    samplesPerBin = std::max (binSize, 0);
    // A new vector gives the old memory back, which clear() would not.
    bins = std::vector<Bin>();
    memory.markStale ({ 0, memory.getNumSamples() });
    catchUp();
}

void ClipOverview::catchUp()
{
    // Without a bin size, measure() would divide by zero, and the stale range is left untaken.
    if (samplesPerBin > 0)
        measure (memory.takeStaleRange());
}

void ClipOverview::measure (juce::Range<int> samples)
{
    const int length = memory.getNumSamples();
    bins.resize (static_cast<size_t> (countBins (length, samplesPerBin)));

    if (samples.isEmpty())
        return;

    const int endBin = countBins (std::min (samples.getEnd(), length), samplesPerBin);
    const int binsPerCopy = std::max (samplesPerCopy / samplesPerBin, 1);
    juce::AudioBuffer<float> copy;

    // Bins are measured whole: a change of samples 300 to 310, with bins of 256, rereads 256 to
    // 512 for bin 1.
    for (int firstBin = samples.getStart() / samplesPerBin; firstBin < endBin; firstBin += binsPerCopy)
    {
        const int start = firstBin * samplesPerBin;
        const int numBins = std::min (binsPerCopy, endBin - firstBin);
        copy.setSize (ClipMemory::numChannels, std::min (numBins * samplesPerBin, length - start), false, false, true);
        memory.copyTo (copy, start);

        for (int i = 0; i < numBins; ++i)
        {
            const int offset = i * samplesPerBin;
            const int count = std::min (samplesPerBin, copy.getNumSamples() - offset);
            bins[static_cast<size_t> (firstBin + i)] = { copy.getRMSLevel (0, offset, count),
                                                         copy.getRMSLevel (1, offset, count) };
        }
    }
}

float ClipOverview::levelOf (const Bin& bin, int channel) noexcept
{
    const auto [left, right] = bin;
    return channel < 0 ? 0.5f * (left + right) : (channel == 0 ? left : right);
}

float ClipOverview::getLevel (int startSample, int samplesPerStep, int channel)
{
    const juce::ScopedLock guard (lock);

    if (samplesPerBin == 0 || samplesPerStep < 1 || startSample < 0)
        return 0.0f;

    catchUp();

    const float windowBins =
        static_cast<float> (samplesPerStep) / static_cast<float> (samplesPerBin) + extraBinsPerStep;
    // Starts on a multiple of the step, so all positions within a step give the same level. Sample
    // 2500, with steps of 1000 and bins of 256, starts from 2000 in bin 7 and sums bins 7 to 13.
    // Bins past the end add nothing, but the divisor stays, so the level falls off there.
    const auto first = static_cast<size_t> ((startSample - startSample % samplesPerStep) / samplesPerBin);
    const auto end = std::min (first + static_cast<size_t> (std::ceil (windowBins)), bins.size());
    float sum = 0.0f;

    for (auto i = first; i < end; ++i)
        sum += levelOf (bins[i], channel);

    return sum / windowBins;
}

void ClipOverview::addLevels (std::span<float> values, juce::int64 firstPosition, int step)
{
    const juce::ScopedLock guard (lock);
    catchUp();

    if (bins.empty())
        return;

    auto position = firstPosition;

    for (auto& value : values)
    {
        // The sign is tested first, because -5 / 256 is 0 and would pick bin 0.
        if (position >= 0 && position / samplesPerBin < std::ssize (bins))
            value += levelOf (bins[static_cast<size_t> (position / samplesPerBin)], -1);

        position += step;
    }
}

} // namespace spinroll
