#pragma once

namespace spinroll
{

/** A left and a right sample in lanes 0 and 1 of one register, so that a recursive filter does both at the price of
   one. Arithmetic works lane by lane, also with a plain float.
*/
using StereoFrame = float __attribute__ ((vector_size (4 * sizeof (float))));

/** Exact at both ends. */
inline StereoFrame blend (StereoFrame from, StereoFrame to, float proportion) noexcept
{
    return from * (1.0f - proportion) + to * proportion;
}

} // namespace spinroll
