#pragma once

#include "turntable/SpeedLowPass.h"

#include <vector>

namespace spinroll
{
/** The speed of a jog wheel: a ramp, and the changes to it that wait for their sample. Audio thread only. */
class JogSpeed
{
public:
    JogSpeed() { events.reserve (mostEvents); }

    void prepare (double sampleRate) noexcept
    {
        ramp.reset (sampleRate, controlRampSeconds);
        ramp.setCurrentAndTargetValue (0.0f);
    }

    float getTarget() const noexcept { return ramp.getTargetValue(); }
    void setTarget (float speed) noexcept { ramp.setTargetValue (speed); }
    bool hasEvents() const noexcept { return ! events.empty(); }
    void dropEvents() noexcept { events.clear(); }

    /** The speed of the newest change that waits, or else the present one. */
    float getLatest() const noexcept { return hasEvents() ? events.back().speed : ramp.getCurrentValue(); }

    /** The time counts samples from the block's start, and may lie beyond its end. */
    void queue (double time, float speed) noexcept
    {
        if (events.size() < mostEvents)
            events.push_back ({ time, speed });
    }

    /** Takes at most one change per sample. */
    void render (std::span<float> speeds) noexcept
    {
        auto next = events.begin();

        for (size_t i = 0; i < speeds.size(); ++i)
        {
            if (next != events.end() && next->time <= (double) i)
                ramp.setTargetValue ((next++)->speed);

            speeds[i] = ramp.getNextValue();
        }

        events.erase (events.begin(), next);

        for (auto& event : events)
            event.time -= (double) speeds.size();
    }

private:
    struct SpeedEvent
    {
        double time;
        float speed;
    };

    static constexpr size_t mostEvents = 1024;

    juce::SmoothedValue<float> ramp;
    std::vector<SpeedEvent> events;
};
} // namespace spinroll
