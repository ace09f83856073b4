#pragma once

#include "modulation/views/ADSR_GenGraph.h"
#include "modulation/views/AutoModUI.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The rack editor of an envelope: its trigger threshold, its graph and its four knobs. */
class ADSRModUI : public AutoModUI
{
public:
    /** A meter of the input level, on which the threshold is dragged. */
    class TriggerLevel : public juce::Slider,
                         private juce::Timer
    {
    public:
        explicit TriggerLevel (ADSRMod& envelopeToShow);

        void paint (juce::Graphics&) override;
        void valueChanged() override;

    private:
        void timerCallback() override { repaint(); }

        ADSRMod& envelope;
    };

    explicit ADSRModUI (ADSRMod* envelope);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ADSR_GenGraph graph;
    QM_Slider attack, decay, sustain, release;

    /** An envelope takes no notice of "Sync", so this one is given no room. */
    QM_Slider sync;
    TriggerLevel trigger;
};
} // namespace spinroll
