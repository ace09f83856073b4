/*
 * Draws a bar for the deck's deviation from speed 1, then lets the base slider paint itself over
 * it.
 */
#include "turntable/views/PlaySpeedControl.h"

#include "turntable/Turntable.h"

namespace spinroll
{
PlaySpeedControl::PlaySpeedControl (Turntable& deckToShow)
    : QM_Slider (&deckToShow.param (DeckParam::playSpeed)), deck (deckToShow)
{
}

float PlaySpeedControl::getDeviation() const
{
    return deck.getLastSpeed() - 1.0f;
}

void PlaySpeedControl::paint (juce::Graphics& g)
{
    const auto deviation = getDeviation();
    const auto colour = juce::Colours::violet.withRotatedHue (deviation * 0.1f)
                            .withBrightness (juce::jlimit (0.3f, 1.0f, 0.5f + 0.1f * deviation));
    const auto centre = getLocalBounds().getCentre().toFloat();
    // Higher speeds reach down: in a view 120 high, speed 1.5 takes the bar from 60 to 85, and
    // speed 0 takes it up to 10.
    const auto end = std::trunc (centre.y + deviation * 0.5f * (float) (getHeight() - 20));

    g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (0.0f), centre.y, colour, end));
    g.drawLine (centre.x, centre.y, centre.x, end, (float) std::max (0, getWidth() - 5));
    QM_Slider::paint (g);
}
} // namespace spinroll
