#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class InternalPlugin;

/** The processor's load as a bar and a percentage. It follows a rise at once and sinks slowly. */
class CPU_Monitor : public juce::Component,
                    private juce::Timer
{
public:
    explicit CPU_Monitor (InternalPlugin& source);

    /** Takes the next reading, where 1 means that a block takes as long as it lasts. */
    void addReading (float load);
    float getShownLoad() const noexcept { return shownLoad; }

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;

    InternalPlugin& processor;
    float lastLoad = 0.0f, shownLoad = 0.0f;
};
} // namespace spinroll
