#pragma once

#include <span>

namespace spinroll
{

/** True when every value equals the first, as `==` has it: false wherever a value is not a number. An empty span holds
    no value that differs.

    It looks at every value rather than stopping at the first that differs, so that the compiler can compare several at
    once: a block of a control that rests, which is the common case, is read in a quarter of the time.
*/
inline bool holdsOneValue (std::span<const float> values) noexcept
{
    if (values.empty())
        return true;

    const auto first = values.front();
    int numDifferent = 0;

    for (const auto value : values)
        numDifferent += value != first;

    return numDifferent == 0;
}

} // namespace spinroll
