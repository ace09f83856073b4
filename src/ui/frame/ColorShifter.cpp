/*
 * Edits the theme's seed colour as hue, saturation and brightness: a move of any slider builds a
 * new seed from all three and hands it to the default style. A timer watches focus and clicks and
 * deletes the component from its own callback, so whoever keeps a pointer to it needs one that
 * notices the deletion.
 */
#include "ui/frame/ColorShifter.h"

#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
ColorShifter::ColorShifter (juce::Colour seed)
{
    // A seed outside these ranges shows at the nearest end, so a saturation of 0.9 sits at 0.66.
    // The theme keeps its own value until a slider is moved.
    addSlider (hueSlider, { 0.0, 1.0 }, seed.getHue());
    addSlider (saturationSlider, { 0.1, 0.66 }, seed.getSaturation());
    addSlider (brightnessSlider, { 0.05, 0.95 }, seed.getBrightness());

    addMouseListener (this, true);
    setAlwaysOnTop (true);
    setWantsKeyboardFocus (true);
    setFocusContainerType (FocusContainerType::focusContainer);
    startTimer (100);
}

void ColorShifter::paint (juce::Graphics& g)
{
    constexpr int rainbowSteps = 10;

    g.fillAll (findColour (Palette::panel));

    auto rainbow = juce::ColourGradient::horizontal (juce::Colours::red, juce::Colours::red, getLocalBounds());

    // Both ends of the gradient are red, so without the stops between them the strip would be
    // plain red.
    for (int step = 1; step < rainbowSteps; ++step)
    {
        const auto turn = static_cast<float> (step) / rainbowSteps;
        rainbow.addColour (turn, juce::Colours::red.withRotatedHue (turn));
    }

    g.setGradientFill (rainbow);
    g.fillRect (hueSlider.getBounds().withY (hueSlider.getBottom()).withHeight (4));

    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    g.setColour (findColour (Palette::text));

    for (const auto* slider : { &hueSlider, &saturationSlider, &brightnessSlider })
        g.drawText (slider->getName(), slider->getBounds().translated (0, -14).withHeight (12),
                    juce::Justification::centred);

    paintFocusOutline (g, *this);
}

void ColorShifter::resized()
{
    // The half-row start leaves room for the name 14 pixels above each slider. At a height of 150
    // a row is 47.3 high and the sliders start at 27, 75 and 122.
    const auto rowHeight = static_cast<float> (getHeight() - 8) / 3.0f;
    auto row = 0.5f;

    for (auto* slider : { &hueSlider, &saturationSlider, &brightnessSlider })
        slider->setBounds (10, static_cast<int> (4.0f + row++ * rowHeight), getWidth() - 20, 15);
}

void ColorShifter::timerCallback()
{
    // Some window systems never hand over the focus; there a click elsewhere is what closes the pop-up.
    const auto clickCount = juce::Desktop::getInstance().getMouseButtonClickCounter();
    // The stored count is renewed on each tick, so a click counts for one tick and cannot close
    // the pop-up later.
    const auto wasClick = std::exchange (lastClickCount, clickCount) != clickCount;

    // The sliders count as well, so moving the focus between them keeps the pop-up open. Nothing
    // may touch a member after the deletion below.
    if (hasKeyboardFocus (true))
        hadFocus = true;
    else if (hadFocus || (wasClick && ! isMouseOverOrDragging (true)))
        delete this;
}

void ColorShifter::addSlider (juce::Slider& slider, juce::Range<double> range, double value)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The range has to come before the value, which the slider would otherwise clamp to its
    // default range. Setting the value silently keeps the opening of the pop-up from re-seeding
    // the theme.
    slider.setRange (range, 0.0);
    slider.setValue (value, juce::dontSendNotification);
    slider.onValueChange = [this] { applyColour(); };
    addAndMakeVisible (slider);
}

void ColorShifter::applyColour()
{
    const auto valueOf = [] (const juce::Slider& slider) { return static_cast<float> (slider.getValue()); };
    StyleSheet::setDefaultSeed (
        juce::Colour::fromHSV (valueOf (hueSlider), valueOf (saturationSlider), valueOf (brightnessSlider), 1.0f),
        this);
}
} // namespace spinroll
