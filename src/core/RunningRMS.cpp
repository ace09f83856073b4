/*
 * Keeps running sums over a ring of samples, and a queue of the peaks that can still become the
 * loudest, so that no result needs a walk through the window. A stored sample or run passes
 * through the same steps: account() corrects the sums, queuePeaks() enters the peaks, and
 * advance() moves on and drops what has left. That order matters, because peaks are numbered from
 * the position before the move. publish() then hands the three results to the readers, each
 * through its own relaxed atomic.
 */
#include "core/RunningRMS.h"

namespace spinroll
{
namespace
{
using Lanes = float __attribute__ ((vector_size (4 * sizeof (float))));

struct RunTotals
{
    double sum = 0.0;
    double sumSquares = 0.0;
    float loudest = 0.0f;
};

/** In vector code, which the compiler will not write by itself because it reorders the sums. */
RunTotals totalsOf (const float* run, int length) noexcept
{
    constexpr int numLanes = 4;
    Lanes sums {}, squares {}, loudest {};
    RunTotals totals;
    int i = 0;

    const auto load = [run] (int start)
    {
        Lanes lanes;
        std::memcpy (&lanes, run + start, sizeof (lanes));
        return lanes;
    };

    const auto larger = [] (Lanes a, Lanes b) { return a > b ? a : b; };

    // Eight samples a turn: of 21, sixteen go here and five to the loop at the end.
    for (; i + 2 * numLanes <= length; i += 2 * numLanes)
    {
        const auto first = load (i), second = load (i + numLanes);
        sums += first + second;
        squares += first * first + second * second;
        loudest = larger (loudest, larger (larger (first, -first), larger (second, -second)));
    }

    const auto add = [&totals] (double sum, double sumSquares, float level) {
        totals = { totals.sum + sum, totals.sumSquares + sumSquares, std::max (totals.loudest, level) };
    };

    for (int lane = 0; lane < numLanes; ++lane)
        add (sums[lane], squares[lane], loudest[lane]);

    for (; i < length; ++i)
        add (run[i], (double) run[i] * run[i], std::abs (run[i]));

    return totals;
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
    // A window of 1000 asks for 1512 places and gets 2048. The power of two lets a mask stand for
    // the modulo.
    auto largerQueue = std::make_unique_for_overwrite<Peak[]> (queueSize);

    // front and back count on without wrapping to the queue size, so each peak only moves to its
    // place under the new mask.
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

    reserve (newSize);
    windowSize = newSize;
    clear();
}

void RunningRMS::clear() noexcept
{
    if (windowSize < 1)
        return;

    peakDqClear();
    std::fill_n (samples.begin(), windowSize, 0.0f);
    writeIndex = 0;
    window = sinceWrap = {};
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
        // A run never crosses the end of the ring, so advance() meets windowSize exactly and can
        // start again at 0.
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

    account ({ entering, entering * entering }, { leaving, leaving * leaving });

    const auto stored = (float) entering;
    queuePeaks (&stored, 1, std::abs (stored));
    advance (1);
}

void RunningRMS::storeRun (const float* run, int length) noexcept
{
    const auto entering = totalsOf (run, length);

    // One NaN or infinity makes the sum of squares not finite, and then each sample is checked by
    // itself in store().
    if (! std::isfinite (entering.sumSquares))
    {
        std::for_each (run, run + length, [this] (float sample) { store (sample); });
        return;
    }

    // More silence in a silent window changes nothing.
    if (entering.loudest == 0.0f && isPeakDqEmpty())
        return;

    auto* place = samples.data() + writeIndex;
    // The old samples must be summed before the copy overwrites them.
    const auto leaving = totalsOf (place, length);
    std::copy_n (run, length, place);

    account ({ entering.sum, entering.sumSquares }, { leaving.sum, leaving.sumSquares });
    queuePeaks (run, length, entering.loudest);
    advance (length);
}

void RunningRMS::account (Sums entering, Sums leaving) noexcept
{
    window = { window.samples + entering.samples - leaving.samples,
               window.squares + entering.squares - leaving.squares };
    sinceWrap = { sinceWrap.samples + entering.samples, sinceWrap.squares + entering.squares };
}

void RunningRMS::queuePeaks (const float* run, int length, float loudest) noexcept
{
    // An earlier peak that is no louder than this run can never again be the loudest, since it
    // leaves the window first.
    while (! isPeakDqEmpty() && peakDqBack().level <= loudest)
        peakDqPopBack();

    // Walking backwards finds the samples that outshout all later ones, and can stop at the loudest.
    Peak found[maxRunLength];
    int numFound = 0;
    auto level = 0.0f;

    // For 0.2, -0.9, 0.5, 0.3 this finds 0.3, 0.5 and 0.9, and stops before 0.2.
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
    writeIndex += length;

    // The window is now exactly what came since the last wrap, whose sums carry no errors from subtracting.
    if (writeIndex == windowSize)
    {
        writeIndex = 0;
        window = std::exchange (sinceWrap, {});
    }

    // With a window of 4, the peak at position 0 stays while position is 4 and goes at 5. The
    // unsigned difference still holds when the counter wraps.
    while (! isPeakDqEmpty() && position - peakDqFront().position > (juce::uint32) windowSize)
        peakDqPopFront();
}

void RunningRMS::publish() noexcept
{
    // Zeros are never queued, so an empty queue means a silent window.
    if (isPeakDqEmpty())
        window = sinceWrap = {};

    // Subtracting can leave a tiny negative sum, whose root would be NaN.
    meanSquare.store (std::max (0.0, window.squares) / windowSize, std::memory_order_relaxed);
    mean.store (window.samples / windowSize, std::memory_order_relaxed);
    peak.store (isPeakDqEmpty() ? 0.0f : peakDqFront().level, std::memory_order_relaxed);
}

} // namespace spinroll
