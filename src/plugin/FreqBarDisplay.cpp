#include "plugin/FreqBarDisplay.h"

namespace spinroll
{
namespace
{
/** In sixths of the width: linear between standstill and normal speed, and compressed beyond them. */
float barLengthFor (float speed)
{
    if (speed > 1.0f)
        return std::sqrt ((speed - 1.0f) * 0.25f);

    return speed >= 0.0f ? speed - 1.0f : -1.0f - std::sqrt (-speed * 0.25f);
}
} // namespace

FreqBarDisplay::FreqBarDisplay (const MidiParam& deckSpeed) : speed (deckSpeed)
{
    // It lies on the waveform, where a press starts a scratch.
    setInterceptsMouseClicks (false, false);
    setFrameContent ([this] (FrameContent& frame) { frame.push_back (speed.getParamValue()); });
}

void FreqBarDisplay::paint (juce::Graphics& g)
{
    const auto value = speed.getParamValue();
    const auto centre = (float) getWidth() / 2.0f, height = (float) getHeight();
    const auto bar = barLengthFor (value) * (float) getWidth() / 6.0f;

    if (std::isnan (bar) || std::abs (bar) < 0.5f)
        return;

    const auto colour = juce::Colours::darkgoldenrod.withRotatedHue (value / 80.0f);
    g.setGradientFill (
        { colour.withMultipliedBrightness (0.33f).withAlpha (0.0f), centre, 0.0f, colour, centre + bar, 0.0f, true });
    g.fillRect (std::min (centre, centre + bar), height / 4.0f, std::abs (bar), height / 2.0f);
}

} // namespace spinroll
