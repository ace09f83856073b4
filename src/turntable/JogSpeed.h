#pragma once

#include "turntable/SpeedLowPass.h"

#include <optional>
#include <vector>

namespace spinroll
{
/** The speed of a jog wheel: a ramp, and the changes to it that wait for their sample. Audio thread only. */
class JogSpeed
{
public:
    JogSpeed() { events.reserve (reservedEvents); }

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

    /** The time counts samples from the block's start, and may lie beyond its end. Every change is kept: the room set
        aside serves ordinary blocks without an allocation, and a flood grows it. */
    void queue (double time, float speed) { events.push_back ({ time, speed }); }

    /** Takes at most one change per sample. */
    void render (std::span<float> speeds) noexcept
    {
        if (const auto held = renderHeld (speeds.size()))
        {
            std::ranges::fill (speeds, *held);
            return;
        }

        auto next = events.begin();

        for (size_t i = 0; i < speeds.size(); ++i)
        {
            if (next != events.end() && next->time <= (double) i)
                ramp.setTargetValue ((next++)->speed);

            speeds[i] = ramp.getNextValue();
        }

        takeChanges ((size_t) (next - events.begin()), speeds.size());
    }

    /** When a block of this length holds one speed throughout, takes its changes as render() would and gives that
        speed, for a caller that needs it only once. Otherwise nothing changes.
    */
    std::optional<float> renderHeld (size_t numSamples) noexcept
    {
        const auto numTaken = countChangesAtRest (numSamples);

        if (! numTaken)
            return std::nullopt;

        takeChanges (*numTaken, numSamples);
        return ramp.getTargetValue();
    }

private:
    struct SpeedEvent
    {
        double time;
        float speed;
    };

    static constexpr size_t reservedEvents = 1024;

    void takeChanges (size_t numTaken, size_t numSamples) noexcept
    {
        events.erase (events.begin(), events.begin() + (std::ptrdiff_t) numTaken);

        for (auto& event : events)
            event.time -= (double) numSamples;
    }

    /** With the ramp at its target and every change that a block of this length takes asking for that same speed, the
        block holds the speed throughout: the number of changes that it takes. Otherwise nothing. */
    std::optional<size_t> countChangesAtRest (size_t numSamples) const noexcept
    {
        if (ramp.isSmoothing())
            return std::nullopt;

        size_t numTaken = 0;

        // A change is taken at its own sample, or at the one after the change before it.
        for (double sample = 0.0; numTaken < events.size(); ++numTaken, ++sample)
        {
            sample = std::max (sample, std::ceil (events[numTaken].time));

            if (sample >= (double) numSamples)
                break;

            if (events[numTaken].speed != ramp.getTargetValue())
                return std::nullopt;
        }

        return numTaken;
    }

    juce::SmoothedValue<float> ramp;
    std::vector<SpeedEvent> events;
};
} // namespace spinroll
