#pragma once

#include <atomic>
#include <cstdint>

namespace spinroll
{

/** Counts, for the whole process, each change of a parameter's value or of its position, each timed point added, and
    each control bound to another value or turned round. A reader that finds the count where it was may keep what it
    read of any parameter since.

    Any thread. Read the count before the parameters that it is to vouch for: a change after that read counts again.
*/
class ParameterChanges
{
public:
    static std::uint64_t get() noexcept { return count.load (std::memory_order_acquire); }

    /** After the change. */
    static void note() noexcept { count.fetch_add (1, std::memory_order_release); }

private:
    static inline std::atomic<std::uint64_t> count { 0 };
};

} // namespace spinroll
