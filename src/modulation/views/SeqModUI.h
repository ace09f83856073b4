#pragma once

#include "modulation/SeqMod.h"
#include "modulation/views/AutoModUI.h"
#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The editor of a step sequencer: a graph in which the steps are drawn, above the sequencer's knobs. */
class SeqModUI : public AutoModUI
{
public:
    /** One cycle of the sequence and where it is playing. The sequencer must outlive it. */
    class ModGraph : public SyncRepaintComponent,
                     private juce::Timer
    {
    public:
        explicit ModGraph (SeqMod* sequencerToShow);

        /** Writes the step under the mouse, as a drag does. */
        void updateAutoFromMouse() { writeStepAt (getMouseXYRelative()); }

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent& event) override { writeStepAt (event.getPosition()); }
        void mouseDrag (const juce::MouseEvent& event) override { writeStepAt (event.getPosition()); }
        void mouseUp (const juce::MouseEvent&) override { sequencer.setGesturing (false); }

    private:
        /** Every 50 ms, for the play position between the vertical-blank repaints. */
        void timerCallback() override { repaint(); }
        void writeStepAt (juce::Point<int> point);
        void paintPlayPosition (juce::Graphics&, const StepTable&) const;
        void paintStepBars (juce::Graphics&, const StepTable&) const;

        SeqMod& sequencer;
    };

    explicit SeqModUI (SeqMod* sequencerToEdit);

    void resized() override;

    /** Also for presses on the children: a recording that has been touched is the user's own. */
    void mouseDown (const juce::MouseEvent&) override { sequencer.setWasRecorded (false); }

private:
    SeqMod& sequencer;
    ModGraph graph;
    QM_Slider length, steps, shape, amount, destination, skew, sync, range;
    juce::TextButton clearButton { "X", "Clear Automation: Reset all sequence steps to zero." };
};
} // namespace spinroll
