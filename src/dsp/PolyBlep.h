#pragma once

#include <array>
#include <span>

namespace spinroll
{

/** The discontinuities found in a block of a wave, waiting to be smoothed. Those beyond the sixteenth are dropped. */
class DiscontinuityList
{
public:
    struct Event
    {
        float position = 0.0f; ///< in samples
        float amount = 0.0f;
    };

    void add (Event event) noexcept;

protected:
    /** The events so far, valid until the next add(). Empties the list. */
    std::span<const Event> takeEvents() noexcept;

private:
    std::array<Event, 16> events;
    size_t numEvents = 0;
};

/** Smooths steps: an event's amount is the step's height. */
class PolyBlep : public DiscontinuityList
{
public:
    /** Adds the corrections of all pending events, and forgets them. */
    void processBlock (float* samples, int numSamples) noexcept;
};

/** Smooths corners: an event's amount is the change of slope per sample. */
class PolyBlamp : public DiscontinuityList
{
public:
    /** Adds the corrections of all pending events, and forgets them. */
    void processBlock (float* samples, int numSamples) noexcept;
};

} // namespace spinroll
