/*
 * Holds sixteen chances in relaxed atomics, so that they can be edited or loaded while the audio
 * thread rolls them.
 */
#include "effects/time/ProbabilitySequencer.h"

namespace spinroll
{
namespace
{
// Gives "prob0" to "prob15", the names under which scenes store the chances.
juce::Identifier probabilityKey (int step)
{
    return "prob" + juce::String (step);
}
} // namespace

float ProbabilitySequencer::getProbability (int step) const noexcept
{
    return juce::isPositiveAndBelow (step, numSteps)
               ? steps[static_cast<size_t> (step)].load (std::memory_order_relaxed)
               : 0.0f;
}

void ProbabilitySequencer::setProbability (int step, float probability) noexcept
{
    // NaN and infinity become 0, but finite values are not clamped.
    if (juce::isPositiveAndBelow (step, numSteps))
        steps[static_cast<size_t> (step)].store (std::isfinite (probability) ? probability : 0.0f,
                                                 std::memory_order_relaxed);
}

bool ProbabilitySequencer::roll (int step) noexcept
{
    // The random number is at least 0 and below 1, so chance 0 never fires and chance 1 always
    // does. A miss leaves the current step as it was.
    if (random.nextFloat() >= getProbability (step))
        return false;

    currentStep.store (step, std::memory_order_relaxed);
    return true;
}

void ProbabilitySequencer::loadScene (const juce::ValueTree& scene)
{
    for (int step = 0; step < numSteps; ++step)
        setProbability (step, scene[probabilityKey (step)]);
}

void ProbabilitySequencer::saveScene (juce::ValueTree scene) const
{
    for (int step = 0; step < numSteps; ++step)
        scene.setProperty (probabilityKey (step), static_cast<double> (getProbability (step)), nullptr);
}

} // namespace spinroll
