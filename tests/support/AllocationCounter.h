#pragma once

namespace spinroll::test
{
/** Counts the calling thread's allocations and releases (malloc as well as new) while it lives. */
class AllocationCounter
{
public:
    AllocationCounter();

    /** The number of heap calls since construction. */
    int getCount() const noexcept;

    /** False on a platform whose allocator cannot be watched; the count then stays 0. */
    static bool isAvailable() noexcept;

    /** The bytes that every thread together holds on the heap, as the allocator rounds them, counted from an
        arbitrary start: take the difference of two readings. Only where canCountBytes(). */
    static long long getBytesInUse() noexcept;
    static bool canCountBytes() noexcept;

private:
    int countAtStart = 0;
};
} // namespace spinroll::test
