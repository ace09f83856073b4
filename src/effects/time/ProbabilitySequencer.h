#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <atomic>

namespace spinroll
{

/** The chance that each sixteenth of a measure fires. Any thread, except where it says otherwise. */
class ProbabilitySequencer
{
public:
    static constexpr int numSteps = 16;
    static constexpr int noStep = -1;

    /** 0 to 1. A step outside the table has 0, and cannot be set. */
    float getProbability (int step) const noexcept;
    void setProbability (int step, float probability) noexcept;

    /** Audio thread. Whether the step fires this time; if so, it becomes the current one. */
    bool roll (int step) noexcept;

    /** The step that fired last, or noStep. */
    int getCurrentStep() const noexcept { return currentStep.load (std::memory_order_relaxed); }
    void clearCurrentStep() noexcept { currentStep.store (noStep, std::memory_order_relaxed); }

    /** Not the audio thread. A step that the scene lacks gets 0. */
    void loadScene (const juce::ValueTree& scene);
    void saveScene (juce::ValueTree scene) const;

private:
    std::array<std::atomic<float>, numSteps> steps {};
    std::atomic<int> currentStep { noStep };
    juce::Random random { juce::Time::getCurrentTime().getMilliseconds() };
};

} // namespace spinroll
