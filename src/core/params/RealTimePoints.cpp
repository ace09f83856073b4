/*
 * Keeps a time-sorted list of points under a spin lock and renders it into a smoothed curve, one
 * block at a time. add() and clear() edit the list from any thread; buildCurve() consumes the
 * points it reaches and ramps between their values. The atomic count mirrors the list's size, so
 * an empty list can be recognised without the lock, and every edit has to refresh it.
 */
#include "core/params/RealTimePoints.h"

#include <bit>

namespace spinroll
{
using Lock = juce::SpinLock::ScopedLockType;

void RealTimePoints::reserve (int blockSize)
{
    const Lock guard (lock);
    points.reserve (reservedPoints);
    taken.reserve (reservedPoints);
    // Only ever grows, so samples already marked as resting survive. Growing can move the array,
    // which invalidates a pointer returned by buildCurve().
    curve.resize (std::max (curve.size(), (size_t) juce::jmax (blockSize, smallestCurve)));
}

bool RealTimePoints::add (RealTimeCurve point)
{
    const Lock guard (lock);
    // Inserting at the lower bound keeps the list sorted, which buildCurve() and getLast() depend
    // on. At equal times the first point wins.
    const auto place = std::ranges::lower_bound (points, point.time, {}, &RealTimeCurve::time);

    if (place != points.end() && place->time == point.time)
        return false;

    points.insert (place, point);
    numPoints = (int) points.size();

    if (holders != nullptr)
        holders->note();
    else
        ParameterChanges::note();
    return true;
}

void RealTimePoints::clear (double from, double to)
{
    const Lock guard (lock);
    std::erase_if (points, [&] (const auto& point) { return from <= point.time && point.time <= to; });
    numPoints = (int) points.size();
}

std::optional<RealTimeCurve> RealTimePoints::getPoint (int index) const
{
    if (size() == 0)
        return {};

    const Lock guard (lock);
    return juce::isPositiveAndBelow (index, points.size()) ? std::optional (points[(size_t) index]) : std::nullopt;
}

std::optional<RealTimeCurve> RealTimePoints::getLast() const
{
    const Lock guard (lock);
    return points.empty() ? std::nullopt : std::optional (points.back());
}

void RealTimePoints::dropPointsOutside (int numSamples)
{
    // The caller must hold the lock, which is not re-entrant, and must refresh numPoints
    // afterwards.
    std::erase_if (points, [] (const auto& point) { return point.time < 0.0; });

    if (! points.empty() && points.front().time > numSamples)
        points.erase (points.begin());
}

const float* RealTimePoints::buildCurve (int numSamples, int sampleRate, float restingValue)
{
    // A curve at rest on the value that it rests on already is left as it is. A point that arrives meanwhile is taken
    // by the next block, as it would be had it arrived a moment later.
    if (numPoints.load (std::memory_order_relaxed) == 0 && ! restartWanted.load (std::memory_order_relaxed)
        && lastSampleRate == sampleRate && ! smoother.isSmoothing() && smoother.getTargetValue() == restingValue
        && numSamples <= restingLength && std::bit_cast<juce::uint32> (restingValue) == restingBits)
        return curve.data();

    const Lock guard (lock);
    // The curve is about to be overwritten, so the shortcut above stays off until a whole block is
    // found at rest.
    restingLength = 0;

    if ((int) curve.size() < numSamples)
        curve.resize ((size_t) numSamples);

    if (restartWanted.exchange (false))
        smoother.setCurrentAndTargetValue (0.0f);

    // A new rate also ends any ramp at its target. At 48000 Hz a ramp takes 24 samples.
    if (std::exchange (lastSampleRate, sampleRate) != sampleRate)
        smoother.reset ((int) std::floor (sampleRate * rampSeconds));

    dropPointsOutside (numSamples);
    auto next = points.begin();

    // Stepped in a copy, which stays in registers: the curve's stores might otherwise overwrite the smoother's fields.
    auto ramp = smoother;

    for (int i = 0; i < numSamples; ++i)
    {
        if (next == points.end())
        {
            // Repeating the same target on each sample does not restart the ramp.
            ramp.setTargetValue (restingValue);

            if (! ramp.isSmoothing())
            {
                std::fill (curve.begin() + i, curve.begin() + numSamples, restingValue);

                // Only a fill from sample 0 makes the whole block constant; after a ramp, the
                // start of the curve differs.
                if (i == 0)
                    std::tie (restingLength, restingBits) =
                        std::pair (numSamples, std::bit_cast<juce::uint32> (restingValue));

                break;
            }
        }
        else if (next->time <= i)
        {
            // At most one point is taken per sample: times 10.2 and 10.7 act at samples 11 and 12.
            ramp.setTargetValue ((next++)->value);
        }

        curve[(size_t) i] = ramp.getNextValue();
    }

    smoother = ramp;
    points.erase (points.begin(), next);
    numPoints.store ((int) points.size(), std::memory_order_relaxed);
    return curve.data();
}

} // namespace spinroll
