#pragma once

#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class InternalPlugin;

/** Arms the recording of a processor's parameter movements into step sequencers, and removes what was recorded. The
    processor must outlive it. */
class AutomationRecorder : public ColorShiftingComponent
{
public:
    explicit AutomationRecorder (InternalPlugin* processorToRecord);

    void resized() override;

private:
    /** Once there is a step sequencer, a ring sweeps round it every four quarter notes. */
    class RecButton : public juce::DrawableButton,
                      private juce::Timer
    {
    public:
        explicit RecButton (InternalPlugin& processorToRecord);
        void paint (juce::Graphics&) override;

    private:
        void timerCallback() override;

        InternalPlugin& processor;
    };

    void removeRecordings();

    InternalPlugin& processor;
    RecButton recordButton { processor };
    juce::TextButton clearButton { "X" };
    QM_Slider lengthKnob, syncKnob;
};
} // namespace spinroll
