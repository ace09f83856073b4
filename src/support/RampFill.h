#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>

namespace spinroll
{

/** Fills the values with a juce::SmoothedValue's next values, as getNextValue() would give them one at a time, and
    leaves the ramp where those calls would.

    The ramp is stepped in a copy, which the compiler keeps in registers: stepped in place, its fields would go through
    memory at every sample.
*/
template <typename Ramp>
void fillFromRamp (Ramp& ramp, std::span<float> values) noexcept
{
    if (! ramp.isSmoothing())
    {
        std::ranges::fill (values, static_cast<float> (ramp.getTargetValue()));
        return;
    }

    auto stepped = ramp;

    for (auto& value : values)
        value = static_cast<float> (stepped.getNextValue());

    ramp = stepped;
}

} // namespace spinroll
