#pragma once

#include <algorithm>

namespace spinroll
{
/** Where the run from `start` on that holds the values at `start` in both curves ends, as a look at one sample after
    another finds it. A fader at rest holds its value through most of a block: past the first few samples, such a run
    is compared a chunk at a time, which the compiler does several samples at once.
*/
inline int endOfRun (const float* first, const float* second, int start, int numSamples) noexcept
{
    constexpr int oneByOne = 4, chunk = 16;
    const auto differs = [=] (int i) { return (first[i] != first[start]) | (second[i] != second[start]); };
    auto end = start + 1;

    for (; end < std::min (numSamples, start + oneByOne); ++end)
        if (differs (end))
            return end;

    for (; end + chunk <= numSamples; end += chunk)
    {
        auto numDifferent = 0;

        for (int i = end; i < end + chunk; ++i)
            numDifferent += differs (i);

        if (numDifferent != 0)
            break;
    }

    while (end < numSamples && ! differs (end))
        ++end;

    return end;
}
} // namespace spinroll
