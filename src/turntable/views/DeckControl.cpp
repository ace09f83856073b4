/*
 * Paints and lays out a deck's compact panel. The panel binds its buttons to the deck's parameters
 * and hands the deck to the platter and the speed plot, while the play button and the info rows do
 * their own painting. Setting the size at the end of the constructor runs resized(), which places
 * the children.
 */
#include "turntable/views/DeckControl.h"

#include "turntable/Turntable.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
void TT_PlayPauseButton::paint (juce::Graphics& g)
{
    refreshColors();
    const auto* param = getUsableParam();

    // At 2 pixels or less the corner radius and the rim's scale below would drop to zero or under.
    if (param == nullptr || std::min (getWidth(), getHeight()) <= 2)
        return;

    const auto isPlaying = param->getValue() != 0.0f;
    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto drift = hueDrift ((float) getX() * 1.3f);
    const auto state = (isPlaying ? findColour (Palette::green) : juce::Colours::olive).withRotatedHue (drift / 2.0f);
    const auto body = findColour (Palette::background).darker (0.4f).withRotatedHue (drift);

    using Edge = juce::Button::ConnectedEdgeFlags;
    // A corner is rounded only if neither of the sides that meet there touches a neighbour. A
    // button connected on its left gets two square corners on that side.
    const auto isFree = [this] (int edges) { return (getConnectedEdges() & edges) == 0; };
    // Half the shorter side, less the 1 pixel inset: a 30 by 30 button has a body of 28 and a
    // radius of 14, which makes it a circle.
    const auto radius = std::min (width, height) / 2.0f - 1.0f;
    juce::Path shape;
    shape.addRoundedRectangle (1.0f, 1.0f, width - 2.0f, height - 2.0f, radius, radius,
                               isFree (Edge::ConnectedOnLeft | Edge::ConnectedOnTop),
                               isFree (Edge::ConnectedOnRight | Edge::ConnectedOnTop),
                               isFree (Edge::ConnectedOnLeft | Edge::ConnectedOnBottom),
                               isFree (Edge::ConnectedOnRight | Edge::ConnectedOnBottom));
    g.setColour (body);
    g.fillPath (shape);
    g.strokePath (shape, juce::PathStrokeType (0.7f));

    const auto rim = [&] (juce::Colour colour)
    { return colour.interpolatedWith (state, 0.5f).withMultipliedBrightness (isMouseOver() ? 1.5f : 1.0f); };
    g.setGradientFill (juce::ColourGradient::vertical (rim (findColour (Palette::highlight).withRotatedHue (drift)),
                                                       0.0f, rim (body), height));
    // Draws the rim about a pixel inside the body's edge: at a width of 30, the left edge moves
    // from 1 to 1.93 and the right one from 29 to 28.07.
    g.strokePath (shape, juce::PathStrokeType (1.7f),
                  juce::AffineTransform::scale (1.0f - 2.0f / width, 1.0f - 2.0f / height).translated (1.0f, 1.0f));

    auto icon = getIconPath (isPlaying ? Icon::playIcon : Icon::pauseIcon);

    if (icon.isEmpty())
        return;

    const auto margins = std::max (width, height) / 2.0f;
    // For a 30 by 30 button the margins are 15 and the room left is 0, so the lower limit gives an
    // icon of 10, centred at an inset of 10.
    const auto side = juce::jlimit (10.0f, 30.0f, std::min (height, width - margins) - margins);
    icon.scaleToFit ((width - side) / 2.0f, (height - side) / 2.0f, side, side, false);
    g.setColour (state.withMultipliedBrightness (1.4f));
    g.fillPath (icon);
    g.setColour (state.withMultipliedBrightness (0.7f));
    g.strokePath (icon, juce::PathStrokeType (1.0f));
}

void TT_Info::paint (juce::Graphics& g)
{
    refreshColors();
    // The pitch is a row plus a gap of 2. A height of 150 gives 50, capped to 19, so rows of 17
    // start at 49, 68 and 87.
    const auto pitch = std::min (getHeight() / 3, 19);

    // The font is 4 smaller than the pitch and would have no height left here.
    if (pitch <= 4)
        return;

    const auto rowHeight = pitch - 2;
    auto y = (getHeight() - 3 * rowHeight) / 2;
    g.setFont ((float) pitch - 4.0f);

    for (const auto* text : { "-", "-", "- 0:0:0" })
    {
        g.setColour (findColour (Palette::background));
        g.fillRect (0, y, getWidth(), rowHeight);
        g.setColour (findColour (Palette::text));
        // The text keeps to the left half because the platter covers the right one in DeckControl.
        g.drawText (text, 0, y, getWidth() / 2, rowHeight, juce::Justification::centred, true);
        y += pitch;
    }
}

DeckControl::DeckControl (Turntable& deck)
    : ProcessorPanel (&deck, "Deck Control", "Deck Control \nControl some aspects of turntable play"),
      playButton (&deck.param (DeckParam::play)),
      syncButton (&deck.param (DeckParam::sync)),
      slipButton (&deck.param (DeckParam::slipMode)),
      platter (&deck),
      speedPlot (deck)
{
    makeDeckPanel ("DeckControl", deck.getIndex());
    // The info strip comes first in the list because the plot and the platter share its area.
    addAll ({ &info, &speedPlot, &playButton, &platter });
    addSyncButtons (syncButton, slipButton);
    setSize (250, 200);
}

// At 250 by 200 the info strip ends at 150 and the buttons start there. The platter is a square of
// half the width, 125, whatever the height.
void DeckControl::resized()
{
    const auto width = getWidth();
    info.setBounds (0, 0, width, 3 * getHeight() / 4);
    speedPlot.setBounds (0, 0, width, 27);
    platter.setBounds (width / 2, 0, width / 2, width / 2);
    playButton.setBounds (0, info.getBottom(), 30, 30);
    syncButton.setBounds (playButton.getRight() + 10, info.getBottom() + 5, 40, 20);
    slipButton.setBounds (syncButton.getRight(), syncButton.getY(), 20, 20);
}
} // namespace spinroll
