/*
 * Keeps a step sequence's cycle as 128 entries and reads it back by position. A position becomes a
 * step and a step becomes a key index through two helpers that the other functions build on. Keys
 * are the input: the transition pass reads them and overwrites only the entries between them, so
 * it must run again after a key or a setting changes. Step counts must be above zero, because they
 * are divided by.
 */
#include "modulation/StepTable.h"

#include "modulation/ModMath.h"

#include <algorithm>

namespace spinroll
{
namespace
{
/** A position this far below the start of a step counts as that start. */
constexpr double boundaryTolerance = 0.00001;

int getStepAt (double position, int numSteps) noexcept
{
    // The final remainder brings a position just under the end back to step 0: with 16 steps,
    // 0.999995 becomes 16.00008, then 16, then 0.
    return static_cast<int> ((fractionalPart (position) + boundaryTolerance) * numSteps) % numSteps;
}

int getKeyOfStep (int step, int numSteps) noexcept
{
    // Adding numSteps first lets step -1 mean the last step: with 16 steps it gives 15 and key
    // 120. The division rounds down, so 3 steps have their keys at 0, 42 and 85.
    return (step + numSteps) % numSteps * StepTable::size / numSteps;
}

/** How much of the way to its target a step has gone, at a fraction of its length. */
float getProgress (float through, const StepTable::Settings& settings) noexcept
{
    const auto skewPosition = 0.5f * (settings.skew + 1.0f);
    const auto control = 1.2f * skewPosition - 0.1f;

    switch (settings.shape)
    {
        case StepTable::Shape::bezier: return bend (control, through);
        case StepTable::Shape::quad:
            return std::lerp (bend (control, through), bend (1.0f - control, through), through);
        case StepTable::Shape::exponential: return std::pow (through, 3.75f * skewPosition + 0.25f);
        case StepTable::Shape::linear: break;
    }

    // A skew of 0 is a straight line. Other skews change its slope, up to three times the travel
    // at 1, and setEntry cuts off what leaves the range.
    return through * (1.0f + 2.0f * settings.skew);
}
} // namespace

int StepTable::getKeyIndex (double position, int numSteps) noexcept
{
    return getKeyOfStep (getStepAt (position, numSteps), numSteps);
}

float StepTable::getValueAt (float position) const noexcept
{
    const auto place = fractionalPart (position) * size;
    const auto index = static_cast<int> (place);
    return std::lerp (getEntry (index % size), getEntry ((index + 1) % size), static_cast<float> (place - index));
}

void StepTable::setEntry (int index, float value) noexcept
{
    // The index is not checked and must lie within 0 to 127.
    entries[static_cast<size_t> (index)] = std::clamp (value, -1.0f, 1.0f);
}

void StepTable::fill (float value) noexcept
{
    entries.fill (std::clamp (value, -1.0f, 1.0f));
}

void StepTable::fillGap (int fromKey, int toKey, float endValue, int numSteps) noexcept
{
    const auto forwards = (toKey - fromKey + size) % size;
    const auto direction = forwards <= size / 2 ? 1 : -1;
    const auto distance = std::min (forwards, size - forwards);
    const auto startValue = getEntry (fromKey);

    // Walks entry by entry and writes to the key of the step it is in, so the last entry walked in
    // a step decides its value. From 120 to 8 the way is 16 entries forwards through the wrap;
    // with 16 steps only key 0 is written, ending at 15/16 of the ramp. Neither end key is
    // changed.
    for (int walked = 1; walked <= distance; ++walked)
    {
        const auto key = getKeyIndex (static_cast<double> (fromKey + direction * walked) / size, numSteps);

        // Where the keys are not whole multiples, the entry at a key still belongs to the step before it.
        const auto isBetween = ((key - fromKey) * direction + size) % size < distance;

        if (key != fromKey && isBetween)
            setEntry (key,
                      std::lerp (startValue, endValue, static_cast<float> (walked) / static_cast<float> (distance)));
    }
}

float StepTable::getTarget (int step, const Settings& settings) const noexcept
{
    switch (settings.destination)
    {
        case Destination::previous: return getEntry (getKeyOfStep (step - 1, settings.numSteps));
        case Destination::maximum: return 1.0f;
        case Destination::minimum: return -1.0f;
        case Destination::zero: return 0.0f;
        case Destination::next: break;
    }

    return getEntry (getKeyOfStep (step + 1, settings.numSteps));
}

void StepTable::rebuildTransitions (const Settings& settings) noexcept
{
    // Targets are read from keys, which this loop never writes, so the order of the steps does not
    // matter and a second run gives the same table. With 16 steps, step 0 has key 0 and fills
    // entries 1 to 7.
    for (int step = 0; step < settings.numSteps; ++step)
    {
        const auto key = getKeyOfStep (step, settings.numSteps);
        const auto end = (step + 1) * size / settings.numSteps;
        const auto value = getEntry (key);
        const auto travel = settings.amount * (getTarget (step, settings) - value);

        for (int index = key + 1; index < end; ++index)
            setEntry (index, value
                                 + travel
                                       * getProgress (static_cast<float> (index - key) / static_cast<float> (end - key),
                                                      settings));
    }
}
} // namespace spinroll
