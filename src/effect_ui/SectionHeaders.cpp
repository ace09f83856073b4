/*
 * Paints two styles of section title, both upper-cased in one small italic font, and works out the
 * strip over a child where such a title fits. Colours are looked up on the component passed in, so
 * a title follows that component's own palette.
 */
#include "effect_ui/SectionHeaders.h"

#include "modulation/views/GraphPainting.h"
#include "support/JuceCompat.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
juce::Font getHeaderFont()
{
    return compat::makeFont (10.0f, juce::Font::italic);
}
} // namespace

void paintHeader (juce::Graphics& g, juce::Component* component, const juce::String& text, juce::Rectangle<float> area)
{
    g.setColour (component->findColour (Palette::faintAccent));
    g.fillRoundedRectangle (area, 4.0f);

    g.setFont (getHeaderFont());
    g.setColour (component->findColour (Palette::brightAccent));
    g.drawText (text.toUpperCase(), area.reduced (10.0f, 0.0f), juce::Justification::centred, false);
}

void paintHeader2 (juce::Graphics& g, juce::Component* component, const juce::String& text, juce::Rectangle<float> area)
{
    // An area with width but no height would otherwise still get its bottom line.
    if (area.isEmpty())
        return;

    // A radial gradient: lightest at the middle of the top edge, reaching the plain panel colour
    // half the width away.
    g.setGradientFill ({ component->findColour (Palette::panelLight), area.getRelativePoint (0.5f, 0.0f),
                         component->findColour (Palette::panel), area.getTopLeft(), true });
    g.fillRect (area);

    g.setFont (getHeaderFont());
    g.setColour (component->findColour (Palette::textAccent25));
    g.drawText (text.toUpperCase(), truncated (area.getX(), area.getY(), area.getWidth(), area.getHeight()),
                juce::Justification::centred, true);

    g.setColour (component->findColour (Palette::text).withAlpha (0.5f));
    g.drawLine ({ area.getBottomLeft(), area.getBottomRight() });
}

juce::Rectangle<float> getStripAbove (const juce::Component& child, float height)
{
    // In the parent's coordinates: a child at y = 100 with a height of 20 gives 80 to 100.
    return child.getBounds().toFloat().withHeight (height).translated (0.0f, -height);
}

} // namespace spinroll
