#pragma once

#include <juce_core/juce_core.h>

namespace spinroll
{

/** The ends of every frequency control and spectrum view, in hertz. */
inline constexpr float melRangeMinHz = 20.0f;
inline constexpr float melRangeMaxHz = 20000.0f;

/** A position 0...1 (clamped) to hertz on the mel scale, bent so that 800 Hz lies at mid-travel. */
float convertSpectrumFullRange_Mel (float proportion) noexcept;

/** Hertz to a position 0...1 (clamped): the inverse of convertSpectrumFullRange_Mel(). */
float convertSpectrumNormalized_Mel (float hertz) noexcept;

/** 20 Hz to 20 kHz, mapped by the two functions above. */
const juce::NormalisableRange<float>& getMelRange();

} // namespace spinroll
