/*
 * Paints a platter whose angle follows the deck's measure position, with a ring of sound levels
 * round it, and turns mouse drags into scratching. The press starts the scratcher, drags feed it
 * the distance, and the release stops it.
 */
#include "turntable/views/TT_DiscUI.h"

#include "turntable/Turntable.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;
}

void TT_DiscUI::paint (juce::Graphics& g)
{
    refreshColors();

    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto diameter = (float) std::max (0, std::min (getWidth(), getHeight()) - 2);
    const auto disc = juce::Rectangle (diameter, diameter).withCentre (centre);
    // Angles run clockwise from the top. The needle is drawn half a turn further on, so it points
    // down at position 0 and left at 0.25.
    const auto turn = deck != nullptr ? twoPi * deck->getMeasurePosition() : 0.0f;
    const auto rim = findColour (Palette::panel);

    g.setColour (findColour (Palette::backgroundDark));
    g.fillEllipse (disc);
    g.setColour (rim);
    g.drawEllipse (disc, 1.0f);

    if (deck != nullptr)
        paintLevels (g, turn);

    g.setColour (rim.withMultipliedBrightness (1.2f).withAlpha (0.8f));
    g.drawLine ({ centre, centre.getPointOnCircumference (diameter / 2.0f, turn + twoPi / 2.0f) }, 2.0f);
    g.setColour (rim);
    g.fillEllipse (juce::Rectangle (4.0f, 4.0f).withCentre (centre));
}

void TT_DiscUI::paintLevels (juce::Graphics& g, float turn)
{
    // The middle quarter of three measures goes once round the disc.
    const auto levels = deck->updateArray (4 * getWidth(), 3.0f);
    const auto count = levels.size();
    const auto centre = getLocalBounds().toFloat().getCentre();
    // At a size of 200 the ring's radius is 45, so a level of 1 draws a spoke from the centre out
    // to 91, still inside the disc's 99.
    const auto ringRadius = (float) (9 * std::min (getWidth(), getHeight()) / 10) / 4.0f;
    juce::Path spokes, outline;
    auto atNeedle = centre;

    for (size_t i = 0; i < count; ++i)
    {
        // For 800 levels the index runs from 300 to 499. Halfway round, at i = 400, it is 400, the
        // middle level, and the angle is the needle's, so the sound at the middle of the array
        // lies under the needle.
        const auto level = levels[(3 * count + 2 * i) / 8];
        const auto angle = turn + twoPi * (float) i / (float) count;
        const auto outer = centre.getPointOnCircumference (ringRadius * (1.0f + level) + 1.0f, angle);
        spokes.startNewSubPath (centre.getPointOnCircumference (ringRadius * (1.0f - level), angle));
        spokes.lineTo (outer);

        if (i == 0)
            outline.startNewSubPath (outer);
        else
            outline.lineTo (outer);

        if (i == count / 2)
            atNeedle = outer;
    }

    const auto colour = findColour (Palette::panelLight).withRotatedHue (0.05f);
    const auto faded = colour.withAlpha (0.1f);
    g.setGradientFill ({ colour, atNeedle, faded, centre, true });
    g.strokePath (spokes, juce::PathStrokeType (1.0f));
    g.setGradientFill ({ colour.withRotatedHue (0.1f).withMultipliedBrightness (1.2f), atNeedle, faded, centre, true });
    g.strokePath (outline, juce::PathStrokeType (1.0f));
}

void TT_DiscUI::mouseDown (const juce::MouseEvent&)
{
    if (deck == nullptr)
        return;

    scratcher.startScratching (0.0f);
    deck->focus();
}

void TT_DiscUI::mouseDrag (const juce::MouseEvent& event)
{
    if (deck == nullptr)
        return;

    // Right and up count as forward, and the distance is measured from the press, not from the
    // last event: 30 right and 10 up give 40, which a sensitivity of 0.5 leaves at 2 * 40 * 0.5 =
    // 40.
    const auto distance = (float) (event.getDistanceFromDragStartX() - event.getDistanceFromDragStartY());
    scratcher.adjustMouseDistance (2.0f * distance * deck->param (DeckParam::sensitivity).getValue());
}
} // namespace spinroll
