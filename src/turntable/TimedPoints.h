#pragma once

#include "core/params/MidiParam.h"

namespace spinroll
{
/** Audio thread. Takes a button's timed points out in order, those that arrive meanwhile included, and calls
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
    points.takeEach ([&] (RealTimeCurve point) { handle (last = point); });

    if (last.value != 0.0f && ! button.isOn())
        handle (RealTimeCurve { 0.0f, last.time });
}
} // namespace spinroll
