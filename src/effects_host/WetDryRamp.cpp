/*
 * Moves the gain towards a target and reports it at both ends of the block.
 */
#include "effects_host/WetDryRamp.h"

namespace spinroll
{
WetDryRamp::WetDryRamp (float initialGain, int lengthInSamples) noexcept
    : ramp (initialGain), wantedLength (lengthInSamples)
{
}

WetDryRamp::Span WetDryRamp::advance (float target, int numSamples) noexcept
{
    if (const int wanted = wantedLength; wanted != length)
    {
        // reset() jumps to the old target, so the gain is read first and put back.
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
