/*
 * Counts heap calls per thread and, with glibc, the bytes in use by the whole process. A sanitized
 * build registers hooks with the sanitizer, a glibc build replaces the malloc family, and
 * elsewhere both counters stay 0 and the flags say so. An AllocationCounter remembers its thread's
 * count at construction and reports the difference.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SPINROLL_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SPINROLL_SANITIZED_HEAP 1
#endif
#endif

namespace
{
// One per thread, so that work on other threads does not disturb a test's count.
thread_local unsigned numHeapCalls = 0;
// Shared by all threads, since a block may be released on another thread than the one that took
// it. It is a lone total that orders no other data, so relaxed access is enough.
std::atomic<long long> bytesInUse { 0 };
} // namespace

#if defined(SPINROLL_SANITIZED_HEAP)

extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                          void (*) (const volatile void*));

namespace
{
// A result of 0 means that the hooks were not installed, and isAvailable() then returns false.
const bool heapIsWatched =
    __sanitizer_install_malloc_and_free_hooks ([] (const volatile void*, size_t) { ++numHeapCalls; },
                                               [] (const volatile void*) { ++numHeapCalls; })
    != 0;
const bool bytesAreCounted = false;
} // namespace

#elif defined(__GLIBC__)

#include <malloc.h>

namespace
{
const bool heapIsWatched = true;
const bool bytesAreCounted = true;

// Adds the usable size, not the requested one, because given() can only ask the allocator for the
// former. Both sides then use the same figure and cancel out.
void* taken (void* block) noexcept
{
    if (block != nullptr)
        bytesInUse.fetch_add ((long long) malloc_usable_size (block), std::memory_order_relaxed);

    return block;
}

void given (void* block) noexcept
{
    if (block != nullptr)
        bytesInUse.fetch_sub ((long long) malloc_usable_size (block), std::memory_order_relaxed);
}
} // namespace

#pragma GCC visibility push(default)
// These definitions take the place of the C library's own. They must call the __libc_ names, as a
// call to malloc from here would recurse without end.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);

    void* malloc (size_t size) noexcept
    {
        ++numHeapCalls;
        return taken (__libc_malloc (size));
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        ++numHeapCalls;
        return taken (__libc_calloc (count, size));
    }

    void* realloc (void* block, size_t size) noexcept
    {
        ++numHeapCalls;
        // The old size has to be read before the call, after which the block may no longer exist.
        given (block);
        return taken (__libc_realloc (block, size));
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        ++numHeapCalls;
        return taken (__libc_memalign (alignment, size));
    }

    int posix_memalign (void** block, size_t alignment, size_t size) noexcept
    {
        ++numHeapCalls;
        *block = taken (__libc_memalign (alignment, size));
        // A null block for a size of 0 is a success, not a lack of memory.
        return *block != nullptr || size == 0 ? 0 : ENOMEM;
    }

    void free (void* block) noexcept
    {
        // Releasing null does no heap work and is not counted.
        if (block != nullptr)
            ++numHeapCalls;

        given (block);
        __libc_free (block);
    }
}
#pragma GCC visibility pop

#else

namespace
{
const bool heapIsWatched = false;
const bool bytesAreCounted = false;
} // namespace

#endif

namespace spinroll::test
{
AllocationCounter::AllocationCounter() : countAtStart ((int) numHeapCalls) {}

int AllocationCounter::getCount() const noexcept
{
    // Unsigned subtraction stays right when the counter wraps: from a start of 4294967295, three
    // calls bring it to 2, and the difference is still 3.
    return (int) (numHeapCalls - (unsigned) countAtStart);
}

bool AllocationCounter::isAvailable() noexcept
{
    return heapIsWatched;
}

long long AllocationCounter::getBytesInUse() noexcept
{
    return bytesInUse.load (std::memory_order_relaxed);
}

bool AllocationCounter::canCountBytes() noexcept
{
    return bytesAreCounted;
}
} // namespace spinroll::test
