/*
 * Painting helpers that look up their colours in the panel passed to them, so that each panel is
 * drawn in its own palette. Text and captions share one routine and differ only in opacity, which
 * the hints of text fields use too.
 */
#include "store_ui/PanelStyle.h"

#include "support/JuceCompat.h"

namespace spinroll::panelStyle
{
namespace
{
constexpr float captionAlpha = 0.6f;

void drawLine (juce::Graphics& g, juce::Colour colour, const juce::String& text, juce::Rectangle<int> area,
               juce::Justification justification)
{
    g.setColour (colour);
    g.setFont (fontHeight);
    g.drawText (text, area, justification);
}
} // namespace

void paintBackground (juce::Graphics& g, ColorShiftingComponent& panel)
{
    // The refresh comes before the colour is looked up. The fill covers the whole clip region, so
    // a panel has to call this before it paints anything else.
    panel.refreshColors();
    g.fillAll (panel.findColour (Palette::background));
}

void paintWell (juce::Graphics& g, const juce::Component& panel, juce::Rectangle<int> area)
{
    g.setColour (panel.findColour (Palette::backgroundDark));
    g.fillRoundedRectangle (area.toFloat(), 4.0f);
}

void paintText (juce::Graphics& g, const juce::Component& panel, const juce::String& text, juce::Rectangle<int> area,
                juce::Justification justification)
{
    drawLine (g, panel.findColour (Palette::text), text, area, justification);
}

void paintCaption (juce::Graphics& g, const juce::Component& panel, const juce::String& text, juce::Rectangle<int> area,
                   juce::Justification justification)
{
    drawLine (g, panel.findColour (Palette::text).withAlpha (captionAlpha), text, area, justification);
}

void setUpTextField (juce::TextEditor& field, const juce::String& hint)
{
    field.setFont (compat::makeFont (fontHeight + 1.0f));
    field.setJustification (juce::Justification::centredLeft);
    // The text starts 8 pixels from the left; the top indent is zero because the justification
    // centres the line vertically.
    field.setIndents (margin, 0);
    // The hint's colour is worked out here once and stays until this is called again.
    field.setTextToShowWhenEmpty (hint, field.findColour (Palette::text).withAlpha (captionAlpha));
}

} // namespace spinroll::panelStyle
