#pragma once

#include <array>

namespace spinroll
{
/** One cycle of a step sequence: values from -1 to 1, of which evenly spaced ones, the keys, are the steps that the
    user sets. The entries between two keys are a transition. */
class StepTable
{
public:
    static constexpr int size = 128;

    /** The numbers are those of the sequencer's parameters. */
    enum class Shape
    {
        linear = 1,
        bezier,
        quad,
        exponential
    };

    /** What a step moves towards until the next one begins. */
    enum class Destination
    {
        next = 1,
        previous,
        maximum,
        minimum,
        zero
    };

    struct Settings
    {
        int numSteps = 16;
        Shape shape = Shape::linear;
        Destination destination = Destination::next;
        float skew = 0.0f;   ///< -1 to 1
        float amount = 1.0f; ///< how far towards the destination, 0 to 1
    };

    /** The index of the key that starts the step in which a position of the cycle lies. */
    static int getKeyIndex (double position, int numSteps) noexcept;

    /** Interpolates between entries; the end of the cycle leads back to its start. */
    float getValueAt (float position) const noexcept;

    float getEntry (int index) const noexcept { return entries[static_cast<std::size_t> (index)]; }
    void setEntry (int index, float value) noexcept;
    void fill (float value) noexcept;

    /** Ramps the keys between two keys, the shorter way round the cycle, from the first one's value to endValue. */
    void fillGap (int fromKey, int toKey, float endValue, int numSteps) noexcept;

    /** Recomputes every entry that is not a key. */
    void rebuildTransitions (const Settings& settings) noexcept;

private:
    float getTarget (int step, const Settings& settings) const noexcept;

    std::array<float, size> entries {};
};
} // namespace spinroll
