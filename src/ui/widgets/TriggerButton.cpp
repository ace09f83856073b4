/*
 * Draws and handles a two-part button for a parameter, with a play triangle at the left and an
 * icon or name at the right. paint() asks isArmed and isActive for the state, and a timer keeps
 * repainting so that a change shows without a notification. refreshColorsByState() stores the
 * colours, of which paint() later reads back the panel and accent ones. Without a usable parameter
 * nothing is drawn and the colours stay as they are.
 */
#include "ui/widgets/TriggerButton.h"

#include "core/params/MidiParam.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
// Share of the width that the triangle and its hover effect take. Presses are split at half the
// width instead.
constexpr float triggerZoneWidth = 0.4f;
constexpr float lineThickness = 1.5f;

juce::Colour dimmed (juce::Colour colour)
{
    return colour.withMultipliedBrightness (0.5f).withMultipliedSaturation (0.5f);
}
} // namespace

TriggerButton::TriggerButton (MidiParam* parameter) : QM_Button (parameter)
{
    startTimer (66);
}

void TriggerButton::setGraphic (const juce::Path& path, float widthFraction)
{
    graphic = path;
    graphicWidth = widthFraction;
    repaint();
}

void TriggerButton::refreshColorsByState (bool on)
{
    const auto* param = getUsableParam();

    if (param == nullptr)
        return;

    auto colour = on ? param->getParam()->getColor() : dimmed (param->getParam()->getColor());

    if (isArmed != nullptr && isArmed())
    {
        // The on colour comes from the look and feel, because findColour() would return the
        // override that an earlier call stored on this button.
        setColour (Palette::accent,
                   on ? getLookAndFeel().findColour (Palette::accent) : juce::Colours::lightgrey.darker (0.4f));
        colour = findColour (Palette::accent).withMultipliedLightness (0.7f);
    }

    if (isActive != nullptr)
        colour = colour.withMultipliedBrightness (1.3f);

    setColour (Palette::panelLight, colour);
    setColour (juce::TextButton::buttonColourId, colour.withMultipliedBrightness (0.5f));
    setColour (juce::TextButton::buttonOnColourId, colour);
}

void TriggerButton::mouseDown (const juce::MouseEvent& e)
{
    repaint();

    // The right half does not go through QM_Button, and it runs onClick at once, on mouse down
    // rather than on release.
    if (e.x < getWidth() / 2)
        QM_Button::mouseDown (e);
    else if (onClick != nullptr && getUsableParam() != nullptr)
        onClick();
}

void TriggerButton::paint (juce::Graphics& g)
{
    const auto* param = getUsableParam();

    if (param == nullptr)
        return;

    const auto armed = isArmed != nullptr && isArmed();
    const auto active = armed && isActive != nullptr && isActive();
    auto colour = findColour (Palette::panelLight);

    paintAsButton (g, *this, isMouseOver(), active, armed);

    if (armed)
    {
        const int corner = getHeight() / 3 - 2;
        g.setColour (findColour (Palette::accent));
        g.drawRoundedRectangle (getLocalBounds().reduced (1).toFloat(), static_cast<float> (corner), lineThickness);
        colour = colour.withMultipliedLightness (1.2f);
    }
    else if (isArmed == nullptr)
    {
        // An empty isArmed is a third state besides true and false: the colour loses half its
        // saturation and the graphic is dimmed.
        colour = colour.withMultipliedSaturation (0.5f);
    }

    if (! graphic.isEmpty())
    {
        const auto showsZones = active || isMouseOver();
        const auto graphicColour = showsZones ? juce::Colours::black.withAlpha (0.33f) : colour;
        paintGraphic (g, isArmed == nullptr ? dimmed (graphicColour) : graphicColour);

        // At rest the graphic stands alone. Under the mouse or while active it turns into a faint
        // black backdrop for the two zones.
        if (! showsZones)
            return;
    }

    paintTriggerZone (g, colour, active);
    paintIconZone (g, *param, colour, active);
}

void TriggerButton::paintGraphic (juce::Graphics& g, juce::Colour colour) const
{
    const auto [w, h] = getSizeOf (*this);

    g.setGradientFill (juce::ColourGradient::horizontal (colour.withMultipliedAlpha (0.66f), 0.33f * w,
                                                         colour.withMultipliedAlpha (0.1f), 0.7f * w));
    // At a width of 100 and a fraction of 0.4 the box is 40 wide, less 4 on each side.
    g.strokePath (fitPath (graphic, juce::Rectangle (std::min (graphicWidth, 1.0f) * w, h).reduced (4.0f, 6.0f)),
                  juce::PathStrokeType (lineThickness));
}

void TriggerButton::paintTriggerZone (juce::Graphics& g, juce::Colour colour, bool active) const
{
    const auto [w, h] = getSizeOf (*this);
    const auto triangle =
        fitPath (getIconPath (Icon::playIcon), { 6.0f, 6.0f, triggerZoneWidth * w - 8.0f, h - 12.0f });

    g.setColour (active ? colour.brighter (0.4f).withAlpha (1.0f) : colour.withAlpha (0.25f));
    g.fillPath (triangle);
    g.setColour (colour.withAlpha (active || isMouseInTriggerZone() ? 0.7f : 0.33f));
    g.strokePath (triangle, juce::PathStrokeType (lineThickness));
}

void TriggerButton::paintIconZone (juce::Graphics& g, const MidiParam& param, juce::Colour colour, bool active) const
{
    const auto half = getLocalBounds().removeFromRight (getWidth() / 2);
    const auto icon = active ? param.getParam()->getOnIcon() : param.getParam()->getIcon();

    if (icon->getPath().isEmpty())
    {
        g.setColour (colour);
        g.setFont (compat::makeFont (13.0f, juce::Font::italic));
        g.drawText (getName(), half, juce::Justification::centred);
        return;
    }

    icon->setStrokeFill (colour);
    drawIconWithin (g, *icon, half.withTrimmedRight (8).reduced (0, 2).toFloat(), juce::RectanglePlacement::centred,
                    isMouseInTriggerZone() && ! active ? 0.5f : 1.0f);
}

bool TriggerButton::isMouseInTriggerZone() const
{
    // Without the isMouseOver() test a mouse to the left of the button would pass, as its x is
    // negative.
    return isMouseOver() && getMouseXYRelative().x < proportionOfWidth (triggerZoneWidth);
}
} // namespace spinroll
