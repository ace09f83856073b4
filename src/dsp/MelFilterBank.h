#pragma once

#include <complex>
#include <span>

namespace spinroll
{

/** What a mel band reads when it is too narrow to cover any bin. */
inline constexpr float emptyMelBand = -1.0f;

/** Fills `levels` with the mean magnitudes under triangular bands, band i of n being centred at i / n of the mel range.

    The spectrum is a whole transform, of which the lower half is read. With logScale the levels are log10, and at
    least -10. `phases` is either empty or as long as `levels`; an empty band leaves its phase alone.
*/
void buildMelSpec (std::span<const std::complex<float>> spectrum, std::span<float> levels, float sampleRate,
                   bool logScale, std::span<float> phases = {}) noexcept;

} // namespace spinroll
