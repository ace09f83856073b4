/*
 * Connects a limiter to a switch, a bar and two knobs in both directions. A control's callback
 * writes to the limiter, and a change message from the limiter leads to refreshUI(), which sets
 * the controls without notification so that the two do not trigger each other. The limiter counts
 * attack and release in samples while the knobs show milliseconds, so both directions convert
 * through getSamplesPerMillisecond().
 */
#include "effect_ui/LimiterControl.h"

#include "core/MySharedData.h"
#include "dsp/SimpleLimiter.h"
#include "effect_ui/EffectEditor.h"

namespace spinroll
{
namespace
{
constexpr float fullMeterDb = 24.0f;
constexpr int barWidth = 20, barTop = 70, knobSize = 33, leastWidthForKnobs = 51;

void setUpKnob (juce::Slider& knob, double shortestMs, double longestMs)
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setRange (shortestMs, longestMs);
    knob.setNumDecimalPlacesToDisplay (0);
    knob.setTextValueSuffix ("ms");
}
} // namespace

LimiterControl::LimiterControl (SimpleLimiter& limiterToShow) : limiter (limiterToShow)
{
    setButtonIcons (enableButton, Icon::powerIcon, Icon::powerOnIcon);
    enableButton.setClickingTogglesState (true);
    enableButton.onClick = [this] { limiter.setEnabled (enableButton.getToggleState()); };
    addAndMakeVisible (enableButton);

    threshold.setSliderStyle (juce::Slider::LinearBarVertical);
    threshold.setRange (-12.0, -3.0);
    // The track is transparent because paintGainReduction() draws its bar in the parent, behind
    // this slider.
    threshold.setColour (juce::Slider::trackColourId, juce::Colours::transparentBlack);
    setUpKnob (attack, 0.1, 20.0);
    setUpKnob (release, 5.0, 2500.0);

    threshold.onValueChange = [this] { limiter.setThreshold ((float) threshold.getValue()); };
    attack.onValueChange = [this] { limiter.setAttack ((float) (attack.getValue() * getSamplesPerMillisecond())); };
    release.onValueChange = [this] { limiter.setRelease ((float) (release.getValue() * getSamplesPerMillisecond())); };

    for (auto* control : { &threshold, &attack, &release })
    {
        control->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        addAndMakeVisible (control);
    }

    refreshUI();
    limiter.addChangeListener (this);
}

LimiterControl::~LimiterControl()
{
    // The limiter outlives the panel and would otherwise go on calling a destroyed listener.
    limiter.removeChangeListener (this);
}

double LimiterControl::getSamplesPerMillisecond() const
{
    // At 48000 Hz this is 48, so an attack of 5 ms is 240 samples. The lower bound of 1 Hz keeps
    // refreshUI() from dividing by zero while the rate is still 0.
    return std::max (sharedData->getSampleRate(), 1.0) / 1000.0;
}

void LimiterControl::refreshUI()
{
    enableButton.setToggleState (limiter.isEnabled(), juce::dontSendNotification);

    // A dragged slider tells its value a message later, and must not be put back before that.
    const auto show = [] (juce::Slider& control, double value)
    {
        if (! control.isMouseButtonDown())
            control.setValue (value, juce::dontSendNotification);
    };

    show (threshold, limiter.getThreshold());
    show (attack, limiter.getAttack() / getSamplesPerMillisecond());
    show (release, limiter.getRelease() / getSamplesPerMillisecond());
}

void LimiterControl::resized()
{
    const int w = getWidth(), h = getHeight();
    const int shownKnobSize = w >= leastWidthForKnobs ? knobSize : 0;

    enableButton.setBounds (0, 0, barWidth, barWidth);
    place (threshold, 0, barTop, barWidth, h - barTop - 4);
    // 16.5 is half a knob, so the attack is centred on a third of the height. At a height of 300
    // its centre is at 100, and that of the release is at 210.
    place (attack, w - knobSize - 4, h / 3 - 16.5, shownKnobSize, shownKnobSize);
    place (release, w - knobSize - 4, 2 * h / 3 - 6.5, shownKnobSize, shownKnobSize);
}

void LimiterControl::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::panel).withAlpha (0.66f));

    if (limiter.isEnabled())
        paintGainReduction (g);

    g.setColour (findColour (Palette::text).withAlpha (0.66f));

    for (const auto& [knob, letter] : { std::pair { &attack, "A" }, std::pair { &release, "R" } })
        g.drawText (letter, knob->getX(), knob->getY() - 20, knob->getWidth(), 17, juce::Justification::centred, true);

    // This affects all later drawing, so it comes last. A quarter turn about (10, 53) takes the
    // text's box to x 0 to 20 and y 25 to 63, between the switch and the threshold bar, reading
    // upwards.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 10.0f, 53.0f));
    g.setFont (10.0f);
    g.drawText (juce::String ("Limiter").toUpperCase(), 0, 43, 38, barWidth, juce::Justification::centredLeft, true);
}

void LimiterControl::paintGainReduction (juce::Graphics& g) const
{
    // A gain of 0.25 is about -12 dB and gives a depth of 0.5. A gain above 1 gives 0, and silence
    // gives 1.
    const auto depth = juce::jlimit (0.0f, 1.0f, -juce::Decibels::gainToDecibels (limiter.getLastGain()) / fullMeterDb);

    g.setColour (juce::Colours::gold.withBrightness (0.3f + 0.6f * depth).withRotatedHue (0.07f * depth));
    g.fillRect (threshold.getBounds().reduced (2).removeFromTop ((int) (depth * (float) threshold.getHeight())));
}

} // namespace spinroll
