#include "support/SteadyValues.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace spinroll::test
{
namespace
{
/** Sixty-seven values, so that a difference can sit in the part that is compared several at once or in the rest. */
std::vector<float> steadyWith (int index, float value)
{
    std::vector<float> values (67, 0.5f);

    if (index >= 0)
        values[(size_t) index] = value;

    return values;
}
} // namespace

TEST (SteadyValues, FindsOneDifferentValueWhereverItIsAndTakesZeroesOfBothSignsAsOne)
{
    constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        std::vector<float> values;
        bool holdsOne;
    } cases[] {
        { {}, true },
        { { notANumber }, false },
        { steadyWith (-1, 0.0f), true },
        { steadyWith (0, 0.25f), false },
        { steadyWith (33, 0.25f), false },
        { steadyWith (63, 0.25f), false },
        { steadyWith (66, 0.25f), false },
        { steadyWith (66, notANumber), false },
        { { 0.0f, -0.0f, 0.0f }, true },
    };

    for (const auto& [values, holdsOne] : cases)
    {
        SCOPED_TRACE (testing::PrintToString (values));
        EXPECT_EQ (holdsOneValue (values), holdsOne);
    }
}
} // namespace spinroll::test
