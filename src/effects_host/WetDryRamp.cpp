#include "effects_host/WetDryRamp.h"

namespace spinroll
{
void WetDryRamp::Span::crossfade (juce::AudioBuffer<float>& buffer, int channel, const float* other) const noexcept
{
    const auto numSamples = buffer.getNumSamples();
    buffer.applyGainRamp (channel, 0, numSamples, start, end);
    buffer.addFromWithRamp (channel, 0, other, numSamples, 1.0f - start, 1.0f - end);
}

WetDryRamp::WetDryRamp (float initialGain, int lengthInSamples) noexcept : ramp (initialGain), wantedLength (lengthInSamples) {}

WetDryRamp::Span WetDryRamp::advance (float target, int numSamples) noexcept
{
    if (const int wanted = wantedLength; wanted != length)
    {
        const auto gain = getGain();
        length = wanted;
        ramp.reset (length);
        jumpTo (gain);
    }

    ramp.setTargetValue (target);
    const auto start = getGain();
    return { start, ramp.skip (numSamples) };
}
} // namespace spinroll
