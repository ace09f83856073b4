#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class MidiParam;

/** A panel that learns and clears one parameter's MIDI mapping and shows its state. The parameter may be null. */
class MidiLearnerUI : public ColorShiftingComponent,
                      private juce::ChangeListener
{
public:
    explicit MidiLearnerUI (MidiParam* parameter);
    ~MidiLearnerUI() override;

    void setParam (MidiParam* parameter);

    /** "Learning", the first mapped message or "not mapped"; empty without a parameter. */
    juce::String getStatusText() const;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    juce::TextButton learnButton { "Learn" }, clearButton { "Clear" };
    juce::WeakReference<MidiParam> param;
};
} // namespace spinroll
