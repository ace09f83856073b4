#pragma once

#include "support/ProcessorFeatures.h"

#include <cstdint>

/** Powers and exponentials four at a time, for processors with AVX2 and fused multiply-adds, where a loop of
    single-precision std::pow costs a call for each value.

    They work in double precision, to a part in 10^13, so that a result rounded to float is the nearest float to
    the true power all but never, and differs from std::pow in single precision by at most the last place that powf
    itself may miss. The functions are built for that processor only: call them from a function built for it too
    (SPINROLL_WIDE_POWERS_TARGET), and only where processor::hasAvx2AndFma holds. Any thread.
*/
#if SPINROLL_X86_BUILDS
#define SPINROLL_WIDE_POWERS 1
#define SPINROLL_WIDE_POWERS_TARGET __attribute__ ((target ("avx2,fma")))

namespace spinroll::widePowers
{
using Doubles = double __attribute__ ((vector_size (32)));
using Integers = std::int64_t __attribute__ ((vector_size (32)));
using Floats = float __attribute__ ((vector_size (16)));
using FloatMask = std::int32_t __attribute__ ((vector_size (16)));

[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Doubles all (double value) noexcept
{
    return Doubles { value, value, value, value };
}

[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Floats all (float value) noexcept
{
    return Floats { value, value, value, value };
}

constexpr double ln2 = 0.69314718055994530942, ln10 = 2.30258509299404568402;

/** 1.5 * 2^52. Added to a double below 2^51 in size, it leaves that double rounded to an integer in its low bits. */
constexpr double integerShift = 6755399441055744.0;
constexpr std::int64_t integerShiftBits = 0x4338000000000000;
constexpr std::int64_t exponentBias = 1023, mantissaBits = 52;

/** a + b x, as one fused step. */
[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Doubles line (Doubles x, double a, double b) noexcept
{
    return x * b + a;
}

/** The natural logarithm of positive, finite values. */
[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Doubles logOf (Doubles x) noexcept
{
    constexpr std::int64_t mantissaMask = (std::int64_t { 1 } << mantissaBits) - 1, exponentOfOne = 0x3ff0000000000000;
    const auto bits = (Integers) x;
    auto exponent = (bits >> mantissaBits) - exponentBias;
    auto mantissa = (Doubles) ((bits & mantissaMask) | exponentOfOne);

    // A mantissa from the square root of a half to that of two keeps the series below short.
    const auto isHigh = mantissa > all (juce::MathConstants<double>::sqrt2);
    mantissa = isHigh ? mantissa * 0.5 : mantissa;
    exponent -= isHigh;

    // log m = 2 atanh s, with s = (m - 1) / (m + 1) below 0.172 in size: the series to s^15 is exact to 10^-14.
    const auto s = (mantissa - 1.0) / (mantissa + 1.0);
    const auto s2 = s * s;
    // The series is summed in pairs of terms, and pairs of pairs, which each wait on few products rather than on all.
    const auto s4 = s2 * s2;
    const auto lowTerms = line (s2, 1.0, 1.0 / 3.0) + line (s2, 1.0 / 5.0, 1.0 / 7.0) * s4;
    const auto highTerms = line (s2, 1.0 / 9.0, 1.0 / 11.0) + line (s2, 1.0 / 13.0, 1.0 / 15.0) * s4;
    const auto series = lowTerms + highTerms * (s4 * s4);

    const auto exponentAsDouble = (Doubles) (exponent + integerShiftBits) - integerShift;
    return exponentAsDouble * ln2 + 2.0 * s * series;
}

/** e to each power. Powers are held within +-200, beyond which a float is 0 or infinite either way. */
[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Doubles expOf (Doubles z) noexcept
{
    constexpr double largest = 200.0, log2e = 1.4426950408889634;
    constexpr double ln2High = 6.93147180369123816490e-01, ln2Low = 1.90821492927058770002e-10;
    z = z < all (-largest) ? all (-largest) : z;
    z = z > all (largest) ? all (largest) : z;

    // e^z = 2^k e^r, with k the nearest integer to z / ln 2 and r below ln 2 / 2 in size, where the series to r^11 is
    // exact to 10^-14.
    const auto shifted = z * log2e + integerShift;
    const auto k = shifted - integerShift;
    const auto r = (z - k * ln2High) - k * ln2Low;
    // Summed in pairs of terms, and pairs of pairs, as in logOf().
    const auto r2 = r * r;
    const auto r4 = r2 * r2;
    const auto toThird = line (r, 1.0, 1.0) + line (r, 0.5, 1.0 / 6.0) * r2;
    const auto toSeventh = line (r, 1.0 / 24.0, 1.0 / 120.0) + line (r, 1.0 / 720.0, 1.0 / 5040.0) * r2;
    const auto toEleventh = line (r, 1.0 / 40320.0, 1.0 / 362880.0) + line (r, 1.0 / 3628800.0, 1.0 / 39916800.0) * r2;
    const auto series = toThird + (toSeventh + toEleventh * r4) * r4;

    const auto twoToK = (Doubles) (((Integers) shifted - integerShiftBits + exponentBias) << mantissaBits);
    return series * twoToK;
}

/** Bases from 0 to 1 to a power above 0. */
[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Doubles powOf (Doubles base, double exponent) noexcept
{
    const auto isZero = base == all (0.0);
    const auto power = expOf (logOf (isZero ? all (1.0) : base) * exponent);
    return isZero ? all (0.0) : power;
}

[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Doubles widen (Floats values) noexcept
{
    return __builtin_convertvector(values, Doubles);
}

[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Floats narrow (Doubles values) noexcept
{
    return __builtin_convertvector(values, Floats);
}
} // namespace spinroll::widePowers
#else
#define SPINROLL_WIDE_POWERS 0
#endif
