/*
 * Holds the vector power and exponential functions against the standard library's long double
 * results, and the powers also against std::pow on floats. Small wrappers reduce a vector call to
 * one number, basesUpToOne supplies the bases, and relativeError turns each pair into a figure of
 * which the largest is kept.
 */
#include "support/WidePowers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#if SPINROLL_WIDE_POWERS
namespace spinroll::test
{
namespace
{
using namespace widePowers;

SPINROLL_WIDE_POWERS_TARGET double powerOf (double base, double exponent)
{
    return powOf (all (base), exponent)[0];
}

SPINROLL_WIDE_POWERS_TARGET double exponentialOf (double power)
{
    return expOf (all (power))[0];
}

/** From the smallest float up to 1, a thousand to each power of ten, and evenly over the top of the range. */
std::vector<float> basesUpToOne()
{
    std::vector<float> bases;

    // Counted in double, so that rounding to float does not build up from step to step.
    for (double base = std::numeric_limits<float>::min(); base < 1.0; base *= 1.0023)
        bases.push_back ((float) base);

    for (int step = 0; step <= 100000; ++step)
        bases.push_back ((float) step / 100000.0f);

    return bases;
}

double relativeError (long double value, long double truth)
{
    // A truth of 0 has no relative error, so the value's distance from 0 is used.
    return truth == 0.0L ? (double) std::abs (value) : (double) std::abs (value / truth - 1.0L);
}
} // namespace

TEST (WidePowers, AreExactToAPartInTenToTheThirteenAndRoundToTheFloatsOfStdPow)
{
    if (! processor::hasAvx2AndFma)
        GTEST_SKIP() << "the processor has no AVX2";

    // The fader's curves, and the powers of its gains, where a float result below its smallest is 0 either way.
    const auto bases = basesUpToOne();

    for (const double exponent : { 1.0, 2.25, 4.5, 6.0 })
    {
        SCOPED_TRACE (exponent);
        double largest = 0.0, largestInFloat = 0.0;

        for (const auto base : bases)
        {
            const auto power = powerOf (base, exponent);
            const auto truth = std::pow ((long double) base, (long double) exponent);

            // With exponent 6 a base of 1.0e-7 gives 1.0e-42, a subnormal float with too few bits
            // for a relative bound.
            if (truth < std::numeric_limits<float>::min())
                continue;

            largest = std::max (largest, relativeError (power, truth));
            const auto inFloat = std::pow (base, (float) exponent);
            largestInFloat = std::max (largestInFloat, relativeError ((float) power, inFloat));
        }

        EXPECT_LT (largest, 1.0e-13);
        // Allows a difference of one float step, which is at most epsilon of the value.
        EXPECT_LE (largestInFloat, std::numeric_limits<float>::epsilon());
    }

    EXPECT_EQ (powerOf (0.0, 4.5), 0.0);
    EXPECT_EQ (powerOf (1.0, 4.5), 1.0);
    EXPECT_EQ (exponentialOf (0.0), 1.0);
    // e to the -200 is about 1.4e-87, which becomes 0 only as a float.
    EXPECT_EQ ((float) exponentialOf (-200.0), 0.0f);

    double largest = 0.0;

    for (double power = -100.0; power <= 80.0; power += 0.0137)
        largest = std::max (largest, relativeError (exponentialOf (power), std::exp ((long double) power)));

    EXPECT_LT (largest, 1.0e-13);
}
} // namespace spinroll::test
#endif
