/*
 * Builds a path from the deck's speed history in units of samples and speed, then scales it to the
 * view as a line and as a shaded area.
 */
#include "turntable/views/TT_FreqGraph.h"

#include "turntable/Turntable.h"
#include "ui/style/Palette.h"

namespace spinroll
{
void TT_FreqGraph::paint (juce::Graphics& g)
{
    refreshColors();
    const auto speeds = deck.getSpeedHistory();

    // A single speed would give a path without width, which cannot be scaled to fit.
    if (speeds.size() < 2 || getLocalBounds().isEmpty())
        return;

    constexpr float leastExtent = 1.5f;
    juce::Path line;
    // These two points draw nothing but widen the path's bounds to at least -1.5 to 1.5, so small
    // wobbles are not stretched to the full height. Speeds are negated because y grows downwards.
    line.startNewSubPath (0.0f, -leastExtent);
    line.startNewSubPath (0.0f, leastExtent);
    line.startNewSubPath (0.0f, -speeds.front());

    for (size_t i = 1; i < speeds.size(); ++i)
        line.lineTo ((float) i, -speeds[i]);

    auto area = line;
    area.lineTo ((float) speeds.size() - 1.0f, 0.0f);
    area.lineTo (0.0f, 0.0f);

    // The transform must be taken before it is applied to the line, as the area still needs it in
    // the original units.
    const auto toView = line.getTransformToScaleToFit (getLocalBounds().toFloat(), false);
    const auto colour = findColour (Palette::panelLight).withRotatedHue (-0.04f).withBrightness (0.5f);
    const auto height = (float) getHeight();
    line.applyTransform (toView);
    g.setColour (colour);
    g.strokePath (line, juce::PathStrokeType (1.1f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    // Each pass shades from one edge and fades out at mid-height, so together they leave the
    // middle clear.
    for (const auto edge : { 0.2f, 0.8f })
    {
        g.setGradientFill (juce::ColourGradient::vertical (colour.withAlpha (0.5f), edge * height,
                                                           colour.withAlpha (0.0f), 0.5f * height));
        g.fillPath (area, toView);
    }
}
} // namespace spinroll
