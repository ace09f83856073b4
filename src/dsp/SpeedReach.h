#pragma once

#include <array>
#include <cmath>
#include <span>

namespace spinroll
{

/** At least as far as a read along these speeds can get from where it starts, either way; not finite when a speed is
    not. Summed in eight independent lanes, two vectors whose additions overlap, so that it costs a fraction of
    following the read.
*/
inline double reachOf (std::span<const float> speeds) noexcept
{
    constexpr size_t lanes = 8;
    constexpr double roundingAllowance = 1.0e-3, sampleAllowance = 1.0;
    std::array<float, lanes> sums {};
    size_t i = 0;

    for (; i + lanes <= speeds.size(); i += lanes)
        for (size_t lane = 0; lane < lanes; ++lane)
            sums[lane] += std::abs (speeds[i + lane]);

    for (; i < speeds.size(); ++i)
        sums[0] += std::abs (speeds[i]);

    const auto total =
        static_cast<double> (((sums[0] + sums[4]) + (sums[1] + sums[5])) + ((sums[2] + sums[6]) + (sums[3] + sums[7])));
    return total * (1.0 + roundingAllowance) + sampleAllowance;
}

} // namespace spinroll
