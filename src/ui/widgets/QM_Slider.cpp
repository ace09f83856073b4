/*
 * Binds a control to a MidiParam and turns mouse, keyboard and menu input into changes of its
 * value. mouseDown() decides what a press means and records it in press, which then governs what
 * mouseDrag(), mouseUp() and mouseDoubleClick() may do. Values reach the parameter mostly in
 * normalised form through updateValue(), and a drag is bracketed by a gesture. Change messages
 * lead to refreshUI(), while a timer polls for movements that send no message. The parameter is
 * held weakly, so methods test it for null before use.
 */
#include "ui/widgets/QM_Slider.h"

#include "core/MySharedData.h"
#include "core/params/MidiParam.h"
#include "ui/widgets/CustomMenuItem.h"
#include "ui/widgets/ParameterMenu.h"
#include "ui/widgets/ValueText.h"

namespace spinroll
{
namespace
{
constexpr int refreshMs = 33;
constexpr float pixelsForFullRange = 300.0f;
constexpr float fineDragFactor = 0.1f;
} // namespace

QM_Slider::QM_Slider (MidiParam* parameter) : label (*this, "name")
{
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (true);
    addAndMakeVisible (label);
    label.addListener (this);

    setMidiParam (parameter);
    // Polls about 30 times a second for as long as the slider exists, whether or not a parameter
    // is bound.
    startTimer (refreshMs);
}

QM_Slider::~QM_Slider()
{
    label.removeListener (this);

    // The parameter may outlive the slider and must not keep a pointer to it; if it went first,
    // the weak reference is null and there is nothing to undo.
    if (boundParam != nullptr)
        boundParam->removeChangeListener (this);
}

void QM_Slider::setMidiParam (MidiParam* newParam, bool takeName)
{
    // Binding the same parameter again skips all this, so a drag in progress carries on, but the
    // name and label below are still refreshed.
    if (boundParam != newParam)
    {
        // The gesture has to end while the old parameter is still the bound one. Resetting press
        // stops the rest of a held drag from writing to the new parameter.
        gesture.end();
        press = Press::ignored;

        if (boundParam != nullptr)
            boundParam->removeChangeListener (this);

        boundParam = newParam;

        if (newParam != nullptr)
            newParam->addChangeListener (this);

        refreshUI();
    }

    if (newParam != nullptr && takeName)
        setName (newParam->getName());

    refreshLabel();
}

MidiParam* QM_Slider::getMidiParam() const noexcept
{
    return boundParam.get();
}

void QM_Slider::referTo (ParameterValueObject* value)
{
    if (value == nullptr)
    {
        // Only the name is cleared and the parameter keeps its value object. The label then falls
        // back to the parameter's name, if one is bound.
        setDisplayName ({});
    }
    else if (boundParam != nullptr)
    {
        boundParam->setParam (value);
        refreshUI();
    }
}

void QM_Slider::setSliderStyle (juce::Slider::SliderStyle newStyle)
{
    sliderStyle = newStyle;
    resized();
    repaint();
}

void QM_Slider::setForceRotary (bool shouldForceRotary)
{
    forceRotary = shouldForceRotary;
    resized();
    repaint();
}

void QM_Slider::setDisplayName (const juce::String& name)
{
    setName (name);
    refreshLabel();
}

void QM_Slider::refreshLabel()
{
    label.setName (getName().isEmpty() && boundParam != nullptr ? boundParam->getName() : getName());
    label.refreshSliderLink();
    // A switch hides the label because paint_button() draws the name itself.
    label.setVisible (labelVisible && ! isButtonMode());
    copyAllExplicitColoursTo (label);
}

void QM_Slider::setLabelsVisible (bool shouldBeVisible)
{
    labelVisible = shouldBeVisible;
    refreshLabel();
}

void QM_Slider::refreshUI()
{
    repaint();

    if (boundParam == nullptr)
        return;

    // A slider with a link array takes the parameter's name at every refresh, which replaces a
    // name set by hand.
    if (getLinkArray() != nullptr)
        setDisplayName (boundParam->getName());

    // mouseDown() enables the slider for the length of a press, so the parameter's own state has
    // to wait; mouseUp() applies it.
    if (! isMouseButtonDown())
        setEnabled (boundParam->isEnabled());
}

bool QM_Slider::isButtonMode() const
{
    if (boundParam == nullptr || ! boundParam->getParam()->isInteger())
        return false;

    // Looks at the current range, not the maximum one, so the answer can change while the same
    // parameter stays bound.
    const auto range = boundParam->getCurrentRange();
    return range.start == 0.0f && range.end == 1.0f;
}

void QM_Slider::toggleInverted()
{
    if (boundParam != nullptr)
        boundParam->setInverted (! boundParam->isInverted());

    repaint();
}

void QM_Slider::setSkewFactor (double skew)
{
    if (boundParam != nullptr)
        boundParam->setSkewFactor (skew);
}

double QM_Slider::valueToProportionOfLength (double value) const
{
    return boundParam != nullptr ? boundParam->convertTo0to1 (static_cast<float> (value)) : 0.0;
}

double QM_Slider::proportionOfLengthToValue (double proportion) const
{
    return boundParam != nullptr ? boundParam->convertFrom0to1 (static_cast<float> (proportion)) : 0.0;
}

double QM_Slider::snapValue (double proportion, juce::Slider::DragMode)
{
    if (boundParam == nullptr)
        return proportion;

    // This writes to the parameter, so it is no mere query: the value is read back after the
    // parameter has applied its own rules. With no parameter the proportion comes back unchanged.
    boundParam->updateValue (static_cast<float> (proportion), true);
    return boundParam->getParamValue();
}

juce::String QM_Slider::getCustomPrefix() const
{
    return boundParam != nullptr ? boundParam->getLabelPrefix() : juce::String();
}

juce::String QM_Slider::getUnits() const
{
    return boundParam != nullptr ? boundParam->getUnits() : juce::String();
}

void QM_Slider::mouseEnter (const juce::MouseEvent&)
{
    label.showValue();

    if (sliderSharedData->modAssigning && boundParam != nullptr)
    {
        // The component stores only a pointer to the effect, which is why glow is a member.
        // mouseExit() removes it even if assigning has ended in the meantime.
        glow.setGlowProperties (3.0f, sliderSharedData->modAssignColour);
        setComponentEffect (&glow);
    }
}

void QM_Slider::mouseExit (const juce::MouseEvent&)
{
    setComponentEffect (nullptr);
}

void QM_Slider::mouseDown (const juce::MouseEvent& e)
{
    // Starting from ignored means that every early return and every branch that sets nothing else
    // leaves the following drag, release and double-click without effect on the value.
    press = Press::ignored;
    // Lets a slider greyed out by its parameter be used for this press. The test below can still
    // fail, since a disabled parent disables its children.
    setEnabled (true);

    if (boundParam == nullptr || ! isEnabled())
        return;

    sliderSharedData->lastTouchedParam = boundParam;

    // The press belongs to the modulation rack, which links the parameter.
    if (sliderSharedData->modAssigning)
        return;

    // The order of the tests matters. Where the command key is Ctrl, as on Windows, a Ctrl-click
    // types a value if the label is visible and opens the menu if not. The menu comes before MIDI
    // learn so that it stays reachable while learning is on.
    if (e.mods.isCommandDown() && label.isVisible())
    {
        beginTypedEntry();
    }
    else if (e.mods.isCtrlDown() || e.mods.isRightButtonDown())
    {
        showContextMenu();
    }
    else if (boundParam->isMidiLearnEnabled())
    {
        boundParam->mapNextMidi();
    }
    else if (isButtonMode())
    {
        press = Press::toggle;
        boundParam->updateValue (boundParam->getValue() <= 0.0f ? 1.0f : 0.0f, true);
    }
    else
    {
        // beginDrag() must come first, since updateValue() measures from the start value it
        // stores. A bar jumps to the pointer at once, while a knob has not moved yet and keeps its
        // value.
        beginDrag();
        updateValue (e);
    }
}

void QM_Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (isDragging() && isEnabled())
        updateValue (e);
}

void QM_Slider::mouseUp (const juce::MouseEvent& e)
{
    // Runs before the null test, so that the gesture ends and the pointer reappears even if the
    // parameter vanished during the press.
    gesture.end();
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (boundParam == nullptr)
        return;

    setEnabled (boundParam->isEnabled());

    if (press == Press::ignored)
        return;

    // A plain click, on a switch too, offers the list of named values if there is one. A drag hid
    // the pointer, so it is put back where the press began.
    if (! e.mouseWasDraggedSinceMouseDown())
        showValueList();
    else if (isDragging())
        juce::MouseInputSource (e.source).setScreenPosition (e.getMouseDownScreenPosition().toFloat());
}

void QM_Slider::mouseDoubleClick (const juce::MouseEvent&)
{
    // JUCE calls this after the second mouseUp(), which leaves press as it was but has ended the
    // drag's gesture. The reset therefore opens a gesture of its own, and clicks that opened a
    // menu or a text field do not reset.
    if (boundParam == nullptr || ! isEnabled() || press == Press::ignored)
        return;

    gesture.begin (boundParam);
    boundParam->updateValue (boundParam->getUnskewedValue (boundParam->getDefaultValue()), true);
    gesture.end();
    repaint();
}

void QM_Slider::beginDrag()
{
    if (boundParam == nullptr)
        return;

    press = Press::drag;
    gesture.begin (boundParam);
    dragStartValue = boundParam->getValue();
}

void QM_Slider::updateValue (const juce::MouseEvent& e)
{
    // An empty slider would make getProportionAt() divide by zero.
    if (boundParam == nullptr || getLocalBounds().isEmpty())
        return;

    auto proportion = juce::jlimit (0.0f, 1.0f, getProportionAt (e));

    // Fine mode keeps a tenth of the distance from the start value: starting at 0.5 with the
    // pointer at 0.9 gives 0.54.
    if (e.mods.isAnyModifierKeyDown())
        proportion = dragStartValue + (proportion - dragStartValue) * fineDragFactor;

    boundParam->updateValue (proportion, true);
    setMouseCursor (juce::MouseCursor::NoCursor);
    repaint();
}

float QM_Slider::getProportionAt (const juce::MouseEvent& e) const
{
    // Screen y grows downwards, so this is flipped: 50 pixels down a slider 200 high gives 0.75.
    const auto upwards = 1.0f - e.position.y / static_cast<float> (getHeight());

    if (sliderStyle == juce::Slider::LinearVertical)
        return upwards;

    if (! forceRotary && getWidth() >= 2 * getHeight())
        return e.position.x / static_cast<float> (getWidth());

    if (! forceRotary && getHeight() >= 2 * getWidth())
        return upwards;

    // A knob works by distance from the press, not by position, and moving right or up both raise
    // it. From 0.4, going 30 pixels right and 30 up adds 60 / 300 and gives 0.6. The result may
    // leave 0 to 1; updateValue() clamps it.
    const auto moved = e.position - e.mouseDownPosition;
    return dragStartValue + (moved.x - moved.y) / pixelsForFullRange;
}

void QM_Slider::beginTypedEntry()
{
    // Kept so that editorHidden() can tell an untouched field from an edited one and not write
    // back a value rounded by its text form. The caller has checked that a parameter is bound.
    textBeforeTyping = juce::String (boundParam->getParamValue());

    // Starts the timer that brings the name back once the field has closed.
    label.showValue();
    label.setText (textBeforeTyping, juce::dontSendNotification);
    label.showEditor();
}

void QM_Slider::editorHidden (juce::Label*, juce::TextEditor& editor)
{
    const auto text = editor.getText();

    // Text with a unit or any other letter or space in it is dropped whole, so "3 dB" changes
    // nothing.
    if (boundParam == nullptr || text == textBeforeTyping || ! text.containsOnly ("0123456789.-"))
        return;

    auto value = text.getFloatValue();

    // A ratio is typed as n but stored as 1 - 1/n: 4 becomes 0.75. Zero has no reciprocal and
    // selects the bottom of the range.
    if (boundParam->getLabelPrefix() == ratioPrefix)
        value = value != 0.0f ? 1.0f - 1.0f / value : boundParam->getMaxRange().start;

    setShownValue (value);
}

// A value a quarter of the way up an inverted parameter goes in as 0.75. The other branch passes
// plain units and needs no conversion.
void QM_Slider::setShownValue (float valueInUnits)
{
    if (boundParam == nullptr)
        return;

    // An inverted parameter mirrors whatever it is given, so it is given the mirror image.
    if (boundParam->isInverted())
        boundParam->updateValue (1.0f - boundParam->convertTo0to1 (valueInUnits), true);
    else
        boundParam->setParamValue (valueInUnits);
}

void QM_Slider::showContextMenu()
{
    // The menu outlives this call, and the slider may be deleted while it is open; the safe
    // pointer then hands null to the callback.
    getSliderMenu (*this).showMenuAsync (contextMenuOptionsFor (*this), [slider = SafePointer (this)] (int result)
                                         { myMenuCallback (result, slider.getComponent()); });
}

void QM_Slider::showValueList()
{
    if (boundParam->getValueLabels().isEmpty())
        return;

    getValueListMenu (*boundParam)
        .showMenuAsync (contextMenuOptionsFor (*this), [slider = SafePointer (this)] (int result)
                        { enumMenuCallback (result, slider.getComponent()); });
}

void QM_Slider::lookAndFeelChanged()
{
    copyAllExplicitColoursTo (label);
    face.invalidate();
    repaint();
}

void QM_Slider::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

void QM_Slider::focusLost (FocusChangeType)
{
    // Losing focus in mid-drag must not leave the gesture open until a release that may come much
    // later.
    gesture.end();
}

void QM_Slider::resized()
{
    const auto width = getWidth(), height = getHeight();
    // The same two-to-one limits separate knobs from bars when dragging; below 36 pixels in height
    // there is no room for a label under the knob.
    const auto isKnobShaped = width < 2 * height && height < 2 * width && height >= 36;

    face.invalidate();

    // A fader keeps a strip of 15 pixels at the top, and the vertical one starts its track below
    // it. Under a knob of 60 by 70, the smaller of 53 and 52 times 0.97 is cut to 50, which puts
    // the label at 52. On a bar or a small knob it covers the whole slider.
    if (! hasRotaryStyle())
        label.setBounds (0, 0, width, 15);
    else if (forceRotary || isKnobShaped)
        label.setBounds (0, static_cast<int> (static_cast<float> (std::min (height - 17, width - 8)) * 0.97f) + 2,
                         width, 20);
    else
        label.setBounds (getLocalBounds());
}

void QM_Slider::moved()
{
    repaint();
}

void QM_Slider::timerCallback()
{
    if (boundParam == nullptr)
        return;

    // Neither modulation nor the host's automation sends a change message.
    const auto isAutomating = boundParam->isAutomating();
    const auto value = boundParam->getValue();

    // Testing wasAutomating gives one more repaint after automation stops, which clears its last
    // trace.
    if (isAutomating || wasAutomating || value != lastSeenValue)
        repaint();

    wasAutomating = isAutomating;
    lastSeenValue = value;
}

void QM_Slider::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshUI();
}
} // namespace spinroll
