/*
 * Draws a slider's caption as a name that gives way to the value for a short time.
 * refreshSliderLink binds the label to the slider's current parameter, whose change messages lead
 * through valueUpdated to showValueFor; that sets the value as the text and starts a timer, and
 * timerCallback puts the name back. Painting picks a layout from the slider's shape and draws
 * nothing until a parameter is bound.
 */
#include "ui/widgets/NameAndValueLabel.h"

#include "core/params/MidiParam.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/widgets/QM_Slider.h"
#include "ui/widgets/ValueText.h"

namespace spinroll
{
namespace
{
constexpr float captionHeight = 12.0f;
constexpr int hoverMs = 500, changeMs = 1000;
constexpr int smallestKnob = 26;
} // namespace

NameAndValueLabel::NameAndValueLabel (QM_Slider& owner, const juce::String& name)
    : juce::Label (name, name), slider (owner)
{
    setJustificationType (juce::Justification::centred);
    // Mouse events pass through to whatever lies beneath, so showValue has to be called from
    // outside when the mouse arrives.
    setInterceptsMouseClicks (false, false);
    setFont (compat::makeFont (captionHeight));
    setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    setSize (50, 10);
}

NameAndValueLabel::~NameAndValueLabel()
{
    if (param != nullptr)
        param->removeChangeListener (this);
}

void NameAndValueLabel::setName (const juce::String& newName)
{
    juce::Label::setName (newName);

    // A running timer means that the value is on show; timerCallback will then bring in the new
    // name.
    if (! isTimerRunning())
        setText (newName, juce::dontSendNotification);
}

void NameAndValueLabel::refreshSliderLink()
{
    if (param == slider.getMidiParam())
        return;

    if (param != nullptr)
        param->removeChangeListener (this);

    param = slider.getMidiParam();

    if (param != nullptr)
    {
        // Taken before listening, so that a message without a new value does not flash the value
        // right after binding.
        lastValue = param->getValue();
        param->addChangeListener (this);
    }
}

juce::String NameAndValueLabel::getCurrentValueString()
{
    if (param == nullptr)
        return {};

    // Also marks the value as shown, which keeps valueUpdated quiet until it differs again.
    lastValue = param->getValue();
    return formatParameterValue (*param);
}

void NameAndValueLabel::showValue()
{
    showValueFor (hoverMs);
}

void NameAndValueLabel::valueUpdated()
{
    // Change messages can come without a new value, for instance when ParameterEditor alters the
    // range.
    if (param != nullptr && param->getValue() != lastValue)
        showValueFor (changeMs);
}

void NameAndValueLabel::showValueFor (int milliseconds)
{
    // Setting the text would close the field under the user's hands.
    if (isBeingEdited() || param == nullptr)
        return;

    setText (getCurrentValueString(), juce::dontSendNotification);
    // Starting again restarts the countdown, so during a run of changes the value stays until a
    // second after the last one.
    startTimer (milliseconds);
}

void NameAndValueLabel::timerCallback()
{
    // The timer keeps running during typing, so the name returns on the first tick after editing
    // ends.
    if (isBeingEdited())
        return;

    stopTimer();
    setText (getName(), juce::dontSendNotification);
}

void NameAndValueLabel::paint (juce::Graphics& g)
{
    if (isBeingEdited() || param == nullptr)
        return;

    auto colour = findColour (juce::Label::textColourId);

    if (! slider.isEnabled())
        colour = colour.withMultipliedSaturation (0.5f).withAlpha (0.4f);

    g.setColour (colour);
    g.setFont (getFont());

    // One side must be at least twice the other: 80 by 40 is wide, while 60 by 40 is neither and
    // gets the knob layout.
    const auto isWide = slider.getWidth() >= 2 * slider.getHeight();
    const auto isTall = slider.getHeight() >= 2 * slider.getWidth();

    if (slider.isRotaryForced() || ! (isWide || isTall))
        paint_as_label (g, colour);
    else if (isTall)
        paintUpright (g);
    else if (getWidth() >= 20 && getHeight() >= 10)
        paintLabelText (g, *this);
}

void NameAndValueLabel::paint_as_label (juce::Graphics& g, juce::Colour colour)
{
    if (getText().isEmpty())
        return;

    if (slider.getWidth() >= smallestKnob && slider.getHeight() >= smallestKnob)
    {
        // A name too long for the knob is squeezed to its width, never cut short.
        auto font = compat::makeFont (captionHeight);
        const auto needed = compat::textWidth (font, getText());

        if (needed > static_cast<float> (getWidth()) && getWidth() > 0)
            font.setHorizontalScale (static_cast<float> (getWidth()) / needed);

        g.setFont (font);
        g.drawText (getText(), getLocalBounds(), juce::Justification::centredTop, false);
    }
    else
        paintCompact (g, colour);
}

// Draws name and value together, whatever the timer has left as the label's text.
void NameAndValueLabel::paintCompact (juce::Graphics& g, juce::Colour colour)
{
    constexpr float smallestFont = 7.0f;
    auto lower = getLocalBounds();
    const auto upper = lower.removeFromTop (getHeight() / 2);
    // At a height of 24 the upper half is 12, so the name starts at size 10 and the value gets 12.
    // Below a height of 18 only the value is drawn; this size can then turn negative, hence the
    // lower limit of 1 further down.
    auto fontHeight = std::min (static_cast<float> (upper.getHeight()), captionHeight) - 2.0f;

    if (getHeight() >= 18)
    {
        while (fontHeight > smallestFont
               && compat::textWidth (getFont().withHeight (fontHeight), getName()) > static_cast<float> (getWidth()))
            fontHeight -= 1.0f;

        g.setColour (colour.withMultipliedAlpha (0.7f));
        g.setFont (fontHeight);
        g.drawText (getName(), upper, juce::Justification::centred, false);
    }

    g.setColour (colour);
    g.setFont (std::max (1.0f, fontHeight + 2.0f));
    // Cut at the first space to save room: "440 Hz" becomes "440", and text without a space stays
    // whole.
    g.drawText (formatParameterValue (*param).upToFirstOccurrenceOf (" ", false, false), lower,
                juce::Justification::centred);
}

void NameAndValueLabel::paintUpright (juce::Graphics& g)
{
    const auto height = static_cast<float> (getHeight());

    if (slider.hasRotaryStyle())
    {
        // Makes the text read upwards from the bottom left corner, so width and height swap: a
        // label of 20 by 60 gives it a box of 60 by 20.
        g.addTransform (
            juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi).translated (0.0f, height));
        g.drawFittedText (getText(), 0, 0, getHeight(), getWidth(), juce::Justification::centred, 1,
                          getMinimumHorizontalScale());
    }
    else
    {
        g.setFont (std::min (height, captionHeight));
        g.drawText (getText(), getLocalBounds(), juce::Justification::centred, false);
    }
}
} // namespace spinroll
