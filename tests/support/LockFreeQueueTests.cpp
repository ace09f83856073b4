/*
 * Tests the lock-free queue, the mel range and the on-demand thread. The queue tests write
 * ascending numbers, so each value read back tells its place in the stream and shows what was
 * dropped.
 */
#include "support/LockFreeQueue.h"
#include "support/MelRange.h"
#include "support/OnDemandThread.h"
#include "support/TestRig.h"

#include <numeric>

namespace spinroll::test
{
namespace
{
Signal counting (int first, int count)
{
    Signal values (static_cast<size_t> (count));
    std::iota (values.begin(), values.end(), static_cast<float> (first));
    return values;
}
} // namespace

TEST (LockFreeQueue, KeepsTheEndOfAnOversizedBlockAndThenItsOldestValues)
{
    LockFreeQueue queue;
    // Of 0 to 1499 the last 999 stay, which are 501 to 1499. The queue is then full, so the -1
    // pushed next is dropped and does not displace an older value.
    queue.writeTo (counting (0, 1500).data(), 1500);
    queue.push (-1.0f);

    Signal read (2000);
    read.resize (static_cast<size_t> (queue.readFrom (read.data(), 2000)));
    EXPECT_EQ (read, counting (501, 999));
    EXPECT_EQ (queue.getNumReady(), 0);
}

TEST (LockFreeQueue, DrainsIntoACircularArraySkippingTheSurplus)
{
    LockFreeQueue queue;
    queue.writeTo (counting (0, 300).data(), 300);
    juce::Array<float> ring;
    ring.resize (256);

    // A start outside the ring, just before or just after it, reads nothing and leaves all 300
    // values queued for the next call.
    EXPECT_EQ (queue.readToArray (&ring, -1), 0);
    EXPECT_EQ (queue.readToArray (&ring, 256), 0);
    ASSERT_EQ (queue.readToArray (&ring, 200), 256);
    // 300 - 256 = 44 oldest values are skipped. Writing starts at 200, so 44 to 99 fill the ring
    // to its end and 100 to 299 wrap round to its front.
    EXPECT_EQ (Signal (ring.begin() + 200, ring.end()), counting (44, 56));
    EXPECT_EQ (Signal (ring.begin(), ring.begin() + 200), counting (100, 200));
}

TEST (LockFreeQueue, GivesTheMostRecentValuesWhetherReadOrNot)
{
    LockFreeQueue queue;
    Signal read (600, 1.0f);
    queue.readMostRecent (read.data(), 600);
    // Asking for 600 values leaves a size of 2 * 600 + 1. Nothing has been written yet, so zeros
    // replace the ones in the array.
    EXPECT_EQ (queue.getTotalSize(), 1201);
    EXPECT_EQ (peak (read), 0.0);

    for (const int first : { 0, 500, 1000 })
    {
        queue.writeTo (counting (first, 500).data(), 500);
        queue.readMostRecent (read.data(), 600);
    }

    // The second read ended at 999 and the last one returns 900 to 1499, so 900 to 999 are given
    // out twice.
    EXPECT_EQ (read, counting (900, 600));
    EXPECT_EQ (queue.getNumReady(), 0);
}

TEST (MelRange, SpansTheAudibleRangeWithEightHundredHertzInTheMiddle)
{
    for (const auto& [position, hertz] : { std::pair (0.0f, 20.0f), { 0.5f, 800.0f }, { 1.0f, 20000.0f } })
    {
        EXPECT_NEAR (getMelRange().convertFrom0to1 (position), hertz, 0.01f);
        EXPECT_NEAR (getMelRange().convertTo0to1 (hertz), position, 1.0e-5f);
    }

    // A frequency below the range is clamped to its start.
    EXPECT_EQ (convertSpectrumNormalized_Mel (-5000.0f), 0.0f);
}

TEST (OnDemandThread, ServesTheRequestsMadeDuringARunWithOneMoreRun)
{
    std::atomic<int> numRuns { 0 };
    // Manual reset: once signalled it stays so, and the later runs pass straight through.
    juce::WaitableEvent mayEnd (true);
    OnDemandThread thread ("worker", [&] { ++numRuns, mayEnd.wait(); });

    thread.request();
    EXPECT_TRUE (waitUntil ([&] { return numRuns == 1; }));
    // The first run is held at the event, so both requests fall within it and share a single
    // further run, two in all.
    thread.request();
    thread.request();
    mayEnd.signal();
    EXPECT_TRUE (waitUntil ([&] { return ! thread.isBusy(); }));
    EXPECT_EQ (numRuns, 2);

    // Each of these arrives just as the last thread is ending.
    for (int expected = 3; expected < 50; ++expected)
    {
        // A request lost in the hand-over would leave the count one short, and a doubled one could
        // push it past the expected number.
        thread.request();

        while (thread.isBusy())
            std::this_thread::yield();

        ASSERT_EQ (numRuns, expected);
    }
}
} // namespace spinroll::test
