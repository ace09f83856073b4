#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MidiParam;
class QM_Slider;

/** A slider's caption. It shows the name at rest, the value for a moment after a change or when the mouse arrives,
    and is the field in which a value is typed.
*/
class NameAndValueLabel : public juce::Label,
                          private juce::Timer,
                          private juce::ChangeListener
{
public:
    NameAndValueLabel (QM_Slider& owner, const juce::String& name);
    ~NameAndValueLabel() override;

    /** Sets the text that the label returns to after showing a value. */
    void setName (const juce::String& newName) override;

    /** Follows the parameter that the slider is bound to now. */
    void refreshSliderLink();

    /** Empty without a parameter. */
    juce::String getCurrentValueString();

    /** Shows the value for half a second. */
    void showValue();

    /** Shows the value for a second if it has changed since it was last shown. */
    void valueUpdated();

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { valueUpdated(); }

    void showValueFor (int milliseconds);
    void paint_as_label (juce::Graphics&, juce::Colour colour);
    void paintCompact (juce::Graphics&, juce::Colour colour);
    void paintUpright (juce::Graphics&);

    QM_Slider& slider;
    float lastValue = -1.0f;
    juce::WeakReference<MidiParam> param;
};
} // namespace spinroll
