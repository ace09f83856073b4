#pragma once

#include <juce_core/juce_core.h>

/** What the processor that runs us can do beyond the baseline that the library is built for, asked once, as the library
    loads. Code with a second build for such a processor picks it by these, and until they are set takes the first.

    SPINROLL_X86_BUILDS is 1 where the compiler can build functions for x86 processors with AVX2 and fused
    multiply-adds beside the rest.
*/
#if JUCE_INTEL && (JUCE_GCC || JUCE_CLANG)
#define SPINROLL_X86_BUILDS 1

namespace spinroll::processor
{
inline const bool hasAvx2 = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();

inline const bool hasAvx2AndFma = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}();
} // namespace spinroll::processor
#else
#define SPINROLL_X86_BUILDS 0
#endif
