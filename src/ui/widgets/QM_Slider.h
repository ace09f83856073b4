#pragma once

#include "core/params/ParamLinkableComponent.h"
#include "ui/style/ColorShiftingComponent.h"
#include "ui/widgets/HeldGesture.h"
#include "ui/widgets/KnobFace.h"
#include "ui/widgets/NameAndValueLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MidiParam;
class MySharedData;
class ParameterValueObject;

/** The control of a parameter. Its style and shape choose its look: a knob, a flat bar (twice as long as it is thick),
    a fader (any linear style) or, for a switch, the parameter's icon.

    A drag covers a knob's range in 300 pixels, a modifier key makes that ten times finer, a double-click restores the
    default, a command-click types a value and a right-click opens the parameter's menu. The label shows the component's
    name, or the parameter's when that is empty. The parameter may be null, and may go away. Message thread only.
*/
class QM_Slider : public ColorShiftingComponent,
                  public juce::ChangeListener,
                  public ParamLinkableComponent,
                  public juce::SettableTooltipClient,
                  public juce::Timer,
                  private juce::Label::Listener
{
public:
    explicit QM_Slider (MidiParam* parameter = nullptr);
    ~QM_Slider() override;

    void setMidiParam (MidiParam* newParam, bool takeName = true);
    MidiParam* getMidiParam() const noexcept;

    /** Makes the bound parameter share another value object. Null clears the slider's name. */
    void referTo (ParameterValueObject* value);

    /** RotaryHorizontalVerticalDrag, the default, gives a knob or a bar; any other style gives a fader. */
    void setSliderStyle (juce::Slider::SliderStyle newStyle);
    juce::Slider::SliderStyle getSliderStyle() const noexcept { return sliderStyle; }
    bool hasRotaryStyle() const noexcept { return sliderStyle == juce::Slider::RotaryHorizontalVerticalDrag; }

    /** Keeps the knob whatever the shape. */
    void setForceRotary (bool shouldForceRotary);
    bool isRotaryForced() const noexcept { return forceRotary; }

    /** Sets the component's name and shows it in the label. */
    void setDisplayName (const juce::String& name);

    /** setDisplayName(), unless the slider shows that name already: its label is then left as it is. */
    void rename (const juce::String& name)
    {
        if (getName() != name)
            setDisplayName (name);
    }
    void refreshLabel();
    void setLabelsVisible (bool shouldBeVisible);
    void hideLabels() { setLabelsVisible (false); }
    NameAndValueLabel& getLabel() noexcept { return label; }

    /** Takes over the parameter's enabled state and repaints. */
    void refreshUI();

    /** True for a switch with the range 0 to 1. */
    bool isButtonMode() const;
    void toggleInverted();

    /** Sets the value that the label will show, whether or not the parameter is inverted. */
    void setShownValue (float valueInUnits);

    void setSkewFactor (double skew);
    double valueToProportionOfLength (double value) const;
    double proportionOfLengthToValue (double proportion) const;

    /** Sets a normalised value and returns what the parameter made of it, in its own units. */
    double snapValue (double proportion, juce::Slider::DragMode);
    juce::String getCustomPrefix() const;
    juce::String getUnits() const;

    const KnobFace& getKnobFace() const noexcept { return face; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void focusLost (FocusChangeType) override;
    void resized() override;
    void moved() override;
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

protected:
    /** Starts the gesture that mouseUp() ends, for a subclass that maps the press in its own way. */
    void beginDrag();
    bool isDragging() const noexcept { return press == Press::drag; }

    /** Sets the parameter from the mouse position of a press or a drag. */
    void updateValue (const juce::MouseEvent&);

private:
    /** What the last press turned out to be, which decides what may follow it. */
    enum class Press
    {
        ignored,
        toggle,
        drag
    };

    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void labelTextChanged (juce::Label*) override {}

    float getProportionAt (const juce::MouseEvent&) const;
    void beginTypedEntry();
    void showContextMenu();
    void showValueList();

    void refreshShades (const MidiParam&);
    void paint_rotary (juce::Graphics&, const MidiParam&);
    void paintValueTrack (juce::Graphics&, const MidiParam&, juce::Rectangle<float> area);
    void paintHorizontalFader (juce::Graphics&, const MidiParam&);
    void paintVerticalFader (juce::Graphics&, const MidiParam&);
    void paint_bar_horizontal (juce::Graphics&, const MidiParam&);
    void paint_bar_vertical (juce::Graphics&, const MidiParam&);
    void paint_button (juce::Graphics&, const MidiParam&);

    juce::SharedResourcePointer<MySharedData> sliderSharedData;
    juce::WeakReference<MidiParam> boundParam;
    juce::Slider::SliderStyle sliderStyle = juce::Slider::RotaryHorizontalVerticalDrag;
    bool forceRotary = false;
    bool labelVisible = true;
    bool wasAutomating = false;
    float lastSeenValue = 0.0f;

    HeldGesture gesture;
    Press press = Press::ignored;
    float dragStartValue = 0.0f;
    juce::String textBeforeTyping;

    KnobFace face;
    juce::GlowEffect glow;
    juce::Colour knobColour, knobColourDark, knobColourDarker;
    NameAndValueLabel label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QM_Slider)
};
} // namespace spinroll
