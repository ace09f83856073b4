/*
 * Holds a depth as a percentage and converts it to and from the range -1 to 1, so 0.25 is shown as
 * 25 %. Painting adds the modulator's current output as two bars.
 */
#include "modulation/views/ModSlider.h"

namespace spinroll
{
namespace
{
constexpr double fullDepth = 100.0;
} // namespace

ModSlider::ModSlider (AutoMod::Ptr modulatorToShow)
    : Slider (LinearVertical, NoTextBox), modulator (std::move (modulatorToShow))
{
    setRange (-fullDepth, fullDepth);
    setNumDecimalPlacesToDisplay (0);
    setTextValueSuffix (" %");
    setSliderSnapsToMousePosition (true);
}

float ModSlider::getDepth() const
{
    return static_cast<float> (getValue() / fullDepth);
}

void ModSlider::setDepth (float depth)
{
    setValue (depth * fullDepth, juce::dontSendNotification);
}

void ModSlider::paint (juce::Graphics& g)
{
    if (modulator == nullptr)
        return;

    const auto middle = static_cast<float> (getHeight() / 2);
    // An output of 1 lies at the top and -1 at the bottom. At a height of 100, 0.5 gives 25, with
    // the middle at 50.
    const auto tip = (1.0f - modulator->getDisplayState().value) * 0.5f * static_cast<float> (getHeight());
    const auto colour = modulator->getColour();

    if (std::abs (tip - middle) >= 1.0f)
    {
        g.setGradientFill (
            juce::ColourGradient::vertical (colour.withAlpha (0.1f), middle, colour.withAlpha (0.66f), tip));

        for (const auto x : { 3.0f, static_cast<float> (getWidth()) - 3.0f })
            g.drawLine (x, middle, x, tip, 4.0f);
    }

    // Painted last, so that the slider lies over the bars.
    Slider::paint (g);
}
} // namespace spinroll
