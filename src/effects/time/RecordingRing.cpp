/*
 * Stores audio in a ring and keeps a mean square for each short bin of it, so that levels can be
 * read without touching the samples. write copies a block and measures the bins that it completes,
 * and getRMSLevel averages those bins. Both derive the bin length from the ring's length, so
 * resizing has to go through setLength, which also publishes the length to readers.
 */
#include "effects/time/RecordingRing.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"

#include <numeric>

namespace spinroll
{
namespace
{
constexpr double reservedMeasureSeconds = 8.0;
}

int RecordingRing::getRoomForMeasure (int measureLength, double sampleRate) noexcept
{
    return std::max (measureLength, static_cast<int> (reservedMeasureSeconds * sampleRate));
}

void RecordingRing::prepare (int length, int capacity)
{
    ring.reserve (capacity);
    setLength (length);
    clear();
}

void RecordingRing::setLength (int length)
{
    ring.setLength (length);
    shownLength.store (length, std::memory_order_relaxed);
}

void RecordingRing::clear() noexcept
{
    ring.get().clear();

    for (auto& bins : meanSquares)
        for (auto& bin : bins)
            bin.store (0.0f, std::memory_order_relaxed);
}

int RecordingRing::write (int index, const juce::AudioBuffer<float>& block) noexcept
{
    const int length = ring.getLength();

    if (length == 0)
        return 0;

    const int start = wrapIndex (index, length);
    const int end = start + block.getNumSamples();
    CopyToCircularBuffer (&ring.get(), start, &block);

    measure (start, std::min (end, length));
    // A block that passes the end is measured in two stretches: in a ring of 1000, 200 samples
    // from 900 cover 900 to 1000 and 0 to 100. Without a wrap this end is not positive, and
    // nothing is measured.
    measure (0, std::min (end - length, length));
    return end % length;
}

void RecordingRing::measure (int start, int end) noexcept
{
    const int binLength = getBinLength (ring.getLength());

    for (int bin = start / binLength; bin * binLength < end; ++bin)
    {
        // The last bin may be shorter: a ring of 192000 has bins of 94, and bin 2042 keeps 52
        // samples.
        const int count = std::min (binLength, ring.getLength() - bin * binLength);

        // A bin is measured once, by the block that completes it.
        if (bin * binLength + count > end)
            return;

        for (size_t channel = 0; channel < meanSquares.size(); ++channel)
        {
            const auto* samples = ring.get().getReadPointer (static_cast<int> (channel), bin * binLength);
            const float sum = std::inner_product (samples, samples + count, samples, 0.0f);
            meanSquares[channel][static_cast<size_t> (bin)].store (sum / static_cast<float> (count),
                                                                   std::memory_order_relaxed);
        }
    }
}

float RecordingRing::getRMSLevel (int channel, int start, int numSamples) const noexcept
{
    const int length = getLength();

    if (! juce::isPositiveAndBelow (channel, meanSquares.size()) || ! juce::isPositiveAndBelow (start, length)
        || numSamples < 1)
        return 0.0f;

    const int firstBin = start / getBinLength (length);
    // The -1 makes the bin inclusive: with bins of 94, 50 samples from 100 end at 149, still in
    // bin 1.
    const int lastBin = (start + std::min (numSamples, length - start) - 1) / getBinLength (length);
    float sum = 0.0f;

    for (int bin = firstBin; bin <= lastBin; ++bin)
        sum += meanSquares[static_cast<size_t> (channel)][static_cast<size_t> (bin)].load (std::memory_order_relaxed);

    // Averages the squares before taking the root. Each bin weighs the same, even a shorter last
    // one.
    return std::sqrt (sum / static_cast<float> (lastBin - firstBin + 1));
}

} // namespace spinroll
