#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class MySharedData;
class ProbabilitySequencer;

/** The sixteen chances of a probability sequencer as bars over the four beats of a measure, with the step that fired
    last in the accent colour and a line at the transport's place in the measure. A click or a drag sets the chance of
    the step under the pointer from its height.

    The sequencer must outlive the view. Message thread only.
*/
class ChanceSequenceUI : public ColorShiftingComponent,
                         private juce::Timer
{
public:
    /** Narrower than this, the view shows only its background. */
    static constexpr int smallestWidth = 80;

    explicit ChanceSequenceUI (ProbabilitySequencer* sequencer);
    ~ChanceSequenceUI() override;

    /** Shows another sequencer. */
    void setSequencer (ProbabilitySequencer* sequencer);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void timerCallback() override { repaint(); }
    void setProbability (const juce::MouseEvent&);

    void paintBackground (juce::Graphics&, juce::Colour dark, juce::Colour light) const;
    void paintBars (juce::Graphics&, juce::Colour barColour) const;
    void paintPositionLine (juce::Graphics&) const;
    void paintLabels (juce::Graphics&) const;

    ProbabilitySequencer* sequencer = nullptr;
    juce::SharedResourcePointer<MySharedData> shared;
};
} // namespace spinroll
