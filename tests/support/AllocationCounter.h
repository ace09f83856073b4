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

private:
    int countAtStart = 0;
};
} // namespace spinroll::test
