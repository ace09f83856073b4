/*
 * Drains queued events into small corrections that are added to the samples around each fractional
 * position. A step touches two samples and a corner three, and those outside the block are
 * skipped. Corrections only add to what is there, so events may overlap.
 */
#include "dsp/PolyBlep.h"

#include <cmath>
#include <utility>

namespace spinroll
{

namespace
{
void addIfInside (float* samples, int numSamples, int index, float correction) noexcept
{
    if (index >= 0 && index < numSamples)
        samples[index] += correction;
}

constexpr float cube (float x) noexcept
{
    return x * x * x;
}
} // namespace

void DiscontinuityList::add (Event event) noexcept
{
    if (numEvents < events.size())
        events[numEvents++] = event;
}

std::span<const DiscontinuityList::Event> DiscontinuityList::takeEvents() noexcept
{
    // The count is cleared but the array is not, so the span stays readable until add() writes
    // from slot 0 again.
    return { events.data(), std::exchange (numEvents, 0) };
}

void PolyBlep::processBlock (float* samples, int numSamples) noexcept
{
    for (const auto [position, height] : takeEvents())
    {
        // Floored, since a cast alone rounds towards zero: -0.25 gives index -1 and d 0.75, and
        // sample 0 still gets the second correction.
        const auto index = static_cast<int> (std::floor (position));
        const float d = position - std::floor (position);

        addIfInside (samples, numSamples, index, height * d * d / 2.0f);
        addIfInside (samples, numSamples, index + 1, -height * (1.0f - d) * (1.0f - d) / 2.0f);
    }
}

void PolyBlamp::processBlock (float* samples, int numSamples) noexcept
{
    for (const auto [position, slope] : takeEvents())
    {
        const auto index = static_cast<int> (std::floor (position));
        const float d = position - std::floor (position);
        const float e = d + 1.0f;

        // For a position of 0.25 this is sample -1, which addIfInside() skips.
        addIfInside (samples, numSamples, index - 1, slope * cube (d - 1.0f) / 6.0f);
        addIfInside (samples, numSamples, index, slope * (-cube (d) / 3.0f + d * d / 2.0f + d / 2.0f + 1.0f / 6.0f));
        addIfInside (samples, numSamples, index + 1, slope * (cube (e) / 6.0f - e * e + e + 1.0f / 3.0f));
    }
}

} // namespace spinroll
