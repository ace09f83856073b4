#include "core/RunningRMS.h"

namespace spinroll
{
namespace
{
struct RunTotals
{
    double sum = 0.0;
    double sumSquares = 0.0;
};

/** Sums in independent lanes, which the compiler can turn into vector code without reordering anything itself. */
RunTotals totalsOf (const float* run, int length) noexcept
{
    constexpr int numLanes = 8;
    double sums[numLanes] {}, squares[numLanes] {};
    RunTotals totals;
    int i = 0;

    for (; i + numLanes <= length; i += numLanes)
    {
        for (int lane = 0; lane < numLanes; ++lane)
        {
            const double sample = run[i + lane];
            sums[lane] += sample;
            squares[lane] += sample * sample;
        }
    }

    for (; i < length; ++i)
    {
        totals.sum += run[i];
        totals.sumSquares += (double) run[i] * run[i];
    }

    for (int lane = 0; lane < numLanes; ++lane)
    {
        totals.sum += sums[lane];
        totals.sumSquares += squares[lane];
    }

    return totals;
}

float loudestOf (const float* run, int length) noexcept
{
    const auto range = juce::FloatVectorOperations::findMinAndMax (run, length);
    return std::max (-range.getStart(), range.getEnd());
}
} // namespace

RunningRMS::RunningRMS (int size)
{
    setWinSize (size);
}

void RunningRMS::reserve (int largestWindow)
{
    if (largestWindow <= (int) samples.size())
        return;

    // A whole run is queued before the peaks that it pushes out of the window are dropped.
    const auto queueSize = (juce::uint32) juce::nextPowerOfTwo (largestWindow + maxRunLength);
    auto largerQueue = std::make_unique_for_overwrite<Peak[]> (queueSize);

    for (auto i = front; i != back; ++i)
        largerQueue[i & (queueSize - 1)] = peakQueue[i & queueMask];

    peakQueue = std::move (largerQueue);
    queueMask = queueSize - 1;
    samples.resize ((size_t) largestWindow);
}

void RunningRMS::setWinSize (int newSize)
{
    if (newSize < 1 || newSize == windowSize)
        return;

    peakDqClear();
    reserve (newSize);
    std::fill_n (samples.begin(), newSize, 0.0f);
    windowSize = newSize;
    writeIndex = 0;
    publish();
}

void RunningRMS::addSample (float sample) noexcept
{
    if (windowSize < 1)
        return;

    store (sample);
    publish();
}

void RunningRMS::addSamples (const float* block, int numSamples) noexcept
{
    if (windowSize < 1)
        return;

    for (int done = 0; done < numSamples;)
    {
        const auto length = std::min ({ numSamples - done, windowSize - writeIndex, maxRunLength });
        storeRun (block + done, length);
        done += length;
    }

    publish();
}

void RunningRMS::store (float sample) noexcept
{
    const double entering = std::isfinite (sample) ? sample : 0.0f;
    const double leaving = std::exchange (samples[(size_t) writeIndex], (float) entering);

    sum += entering - leaving;
    sumSquares += entering * entering - leaving * leaving;

    const auto stored = (float) entering;
    queuePeaks (&stored, 1, std::abs (stored));
    advance (1);
}

void RunningRMS::storeRun (const float* run, int length) noexcept
{
    const auto entering = totalsOf (run, length);

    if (! std::isfinite (entering.sumSquares))
    {
        std::for_each (run, run + length, [this] (float sample) { store (sample); });
        return;
    }

    auto* place = samples.data() + writeIndex;
    const auto leaving = isPeakDqEmpty() ? RunTotals() : totalsOf (place, length);

    sum += entering.sum - leaving.sum;
    sumSquares += entering.sumSquares - leaving.sumSquares;
    std::copy_n (run, length, place);

    if (entering.sumSquares > 0.0)
        queuePeaks (run, length, loudestOf (run, length));

    advance (length);
}

void RunningRMS::queuePeaks (const float* run, int length, float loudest) noexcept
{
    while (! isPeakDqEmpty() && peakDqBack().level <= loudest)
        peakDqPopBack();

    // Walking backwards finds the samples that outshout all later ones, and can stop at the loudest.
    Peak found[maxRunLength];
    int numFound = 0;
    auto level = 0.0f;

    for (auto i = length; level < loudest && --i >= 0;)
    {
        if (std::abs (run[i]) > level)
        {
            level = std::abs (run[i]);
            found[numFound++] = { level, position + (juce::uint32) i };
        }
    }

    while (--numFound >= 0)
        peakDqPushBack (found[numFound]);
}

void RunningRMS::advance (int length) noexcept
{
    position += (juce::uint32) length;
    writeIndex = writeIndex + length < windowSize ? writeIndex + length : 0;

    while (! isPeakDqEmpty() && position - peakDqFront().position > (juce::uint32) windowSize)
        peakDqPopFront();
}

void RunningRMS::publish() noexcept
{
    // Zeros are never queued, so an empty queue means a silent window, and rounding errors end there.
    if (isPeakDqEmpty())
        sum = sumSquares = 0.0;

    sumSquares = std::max (0.0, sumSquares);
    meanSquare.store (sumSquares / windowSize, std::memory_order_relaxed);
    mean.store (sum / windowSize, std::memory_order_relaxed);
    peak.store (isPeakDqEmpty() ? 0.0f : peakDqFront().level, std::memory_order_relaxed);
}

} // namespace spinroll
