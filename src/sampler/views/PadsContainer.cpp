/*
 * Lays out one square pad for each player in a grid and paints a frame and title around them. The
 * pad size follows from the width alone, and the panel then resizes itself if the grid does not
 * fit, which runs the layout again.
 */
#include "sampler/views/PadsContainer.h"

#include "support/JuceCompat.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
PadsContainer::PadsContainer (const juce::Array<SamplePlayer*>& players, int rows)
    : DynamicControl ("Samplers"), numRows (std::max (1, rows))
{
    // Each pointer is dereferenced, so the array must hold no nulls.
    for (auto* player : players)
        addAndMakeVisible (pads.add (std::make_unique<SamplerPad> (*player)));

    setInterceptsMouseClicks (true, true);
    // Listening to the children as well brings a press on a pad to mouseDown(), which repaints the
    // title in its focused or unfocused strength.
    addMouseListener (this, true);
    setRepaintsOnMouseActivity (true);
    setWantsKeyboardFocus (false);
    getConstrainer().setSizeLimits (200, 50, 1000, 800);
    setSize (200, 50);
}

void PadsContainer::resized()
{
    constexpr int margin = 5, titleHeight = 15, smallestSide = 25;
    DynamicControl::resized();
    getCorner().setVisible (false);

    if (pads.isEmpty())
        return;

    // Rounded down, so a remainder adds rows: 10 pads with numRows 4 make 2 columns and 5 rows.
    const auto numColumns = std::max (1, pads.size() / numRows);
    const auto side = std::max (smallestSide, (getWidth() - 2 * margin) / numColumns);

    for (int i = 0; i < pads.size(); ++i)
        pads[i]->setBounds (margin + i % numColumns * side, titleHeight + i / numColumns * side, side, side);

    const auto right = 2 * margin + numColumns * side, bottom = pads.getLast()->getBottom() + margin;

    // The second pass finds the same side and stops. With 8 pads in 2 rows at 200 by 50, side is
    // 190 / 4 = 47, so the panel becomes 198 by 114, where 188 / 4 is 47 again.
    if (right > getWidth() || bottom > getHeight())
        setSize (right, bottom);
}

void PadsContainer::paint (juce::Graphics& g)
{
    refreshColors();

    if (getHeight() <= 100)
        return;

    const auto area = getLocalBounds().toFloat();
    const auto shade = [&] (int colourId, float brightness)
    {
        const auto top = findColour (colourId);
        return juce::ColourGradient::vertical (
            top, top.withMultipliedBrightness (brightness).withRotatedHue (hueDrift (area.getWidth())), area);
    };

    g.setGradientFill (shade (Palette::background, 0.75f));
    g.fillRoundedRectangle (area, 4.0f);
    g.setGradientFill (shade (Palette::highlight, 1.2f));
    g.drawRoundedRectangle (area.reduced (0.75f), 4.0f, 1.5f);

    g.setColour (findColour (Palette::text).withAlpha (hasKeyboardFocus (true) ? 1.0f : 0.5f));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    g.drawText (getName(), 5, 2, 100, 12, juce::Justification::centredLeft);
}
} // namespace spinroll
