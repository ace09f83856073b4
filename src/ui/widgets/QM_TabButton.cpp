/*
 * Draws a tab whose look follows the button's toggle state. paint() picks the background and
 * border for the selected or unselected tab and hands paintCaption() the text colour; the setters
 * store a value and ask for a repaint. The caption centres icon and text as one group.
 */
#include "ui/widgets/QM_TabButton.h"

#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
void QM_TabButton::setTabColour (juce::Colour colour)
{
    tabColour = colour;
    repaint();
}

void QM_TabButton::setIcon (const juce::Path& path)
{
    icon = path;
    repaint();
}

void QM_TabButton::paint (juce::Graphics& g)
{
    constexpr float lineThickness = 2.0f;
    const auto [w, h] = getSizeOf (*this);
    const auto panel = findColour (Palette::panel);
    const auto text = findColour (Palette::text);

    // No line is drawn below a selected tab, so it looks open to what lies under it.
    if (getToggleState())
    {
        g.setGradientFill (juce::ColourGradient::vertical (panel, 0.0f, panel.withAlpha (0.0f), h));
        g.fillAll();
        paintCaption (g, text);

        g.setColour (text);
        g.drawLine (0.0f, 0.0f, 0.0f, h, lineThickness);
        g.drawLine (w, 0.0f, w, h, lineThickness);
        g.drawLine (0.0f, 0.0f, w, 0.0f, lineThickness);
    }
    else
    {
        g.setColour (panel.withAlpha (0.15f));
        g.fillRect (getLocalBounds().reduced (1, 0).withTrimmedTop (1));
        paintCaption (g, text.withMultipliedBrightness (0.45f));

        g.setColour (text);
        g.drawLine (-1.0f, h, w + 2.0f, h, lineThickness);
    }
}

void QM_TabButton::paintCaption (juce::Graphics& g, juce::Colour textColour) const
{
    constexpr float iconGap = 4.0f;
    const auto font = compat::makeFont (11.0f);
    const auto iconSize = 0.7f * font.getHeight();
    // The box is just wide enough for icon, gap and text together. The icon takes its left end and
    // the text is right-justified in it, which leaves the 4-pixel gap between them.
    const auto width = compat::textWidth (font, getButtonText()) + (icon.isEmpty() ? 0.0f : iconSize + iconGap);
    const auto area = getLocalBounds().toFloat().withSizeKeepingCentre (std::ceil (width), iconSize);

    if (! icon.isEmpty())
    {
        // A default-constructed tabColour is transparent, so a tab that was given no colour falls
        // back to the text colour.
        const auto colour = getToggleState() && ! tabColour.isTransparent() ? tabColour : findColour (Palette::text);

        juce::DrawablePath drawable;
        drawable.setPath (icon);
        drawable.setFill (colour.withAlpha (0.1f));
        drawable.setStrokeFill (getToggleState() ? colour : textColour);
        drawable.setStrokeThickness (2.0f);
        drawable.drawWithin (g, area.withWidth (iconSize),
                             juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }

    g.setFont (font);
    g.setColour (textColour);
    g.drawText (getButtonText(), area, juce::Justification::centredRight, false);
}
} // namespace spinroll
