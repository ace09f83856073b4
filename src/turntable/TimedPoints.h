#pragma once

#include "core/params/MidiParam.h"

namespace spinroll
{
/** Audio thread. Takes a button's timed points out one by one, so that none that arrives meanwhile is lost, and calls
    `handle (RealTimeCurve)` for each.

    A parameter keeps one point per time, and so drops the release of a click that falls between two blocks. That
    release is supplied here.
*/
template <typename Handler>
void takeTimedPoints (MidiParam& button, Handler&& handle)
{
    auto& points = button.getParam()->getRealTimePoints();

    // Most blocks bring no point, which the count tells without a call.
    if (points.size() == 0)
        return;

    RealTimeCurve last;

    while (const auto point = points.getPoint (0))
    {
        points.clear (point->time, point->time);
        handle (last = *point);
    }

    if (last.value != 0.0f && ! button.isOn())
        handle (RealTimeCurve { 0.0f, last.time });
}
} // namespace spinroll
