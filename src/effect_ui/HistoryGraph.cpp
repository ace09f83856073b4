/*
 * Gives a scrolling level view its scales, colours and background. The separator divides the view:
 * getGainY() maps gain into the part above it and getLevelY() maps levels into the part below.
 * paintGainScale() places its lines and labels through getGainY(), so a change to that mapping
 * moves them too, while paintBackground() tints the lower part by the processor's output level.
 */
#include "effect_ui/HistoryGraph.h"

#include "effects/dynamics/SpectrafoldAP.h"

namespace spinroll
{
namespace
{
constexpr float largestGainDb = 60.0f;
}

HistoryGraph::HistoryGraph (SpectrafoldAP& shaper)
    : LevelHistoryView (shaper, shaper.getHistory(),
                        { .defaultSeparator = 0.15f,
                          .fewestPointsPerScroll = 10,
                          .ratePerDraggedPixel = 50.0f,
                          .readoutNeedsPointer = true,
                          .brightGainDot = false }),
      processor (shaper)
{
    setOpaque (true);
}

float HistoryGraph::getLevelY (float decibels) const
{
    // jmap does not clamp. With the separator at 40 and a height of 300, depth 0 gives 50 and
    // depth 1 gives 290.
    return juce::jmap (dynamicsScale::getDepthOf (decibels), getSeparatorY() + levelMargin,
                       (float) (getHeight() - levelMargin));
}

float HistoryGraph::getGainY (float decibels) const
{
    // With the separator at 100, 60 dB lies at 4, 0 dB at 44 and -60 dB at 84, so 12 dB of gain is
    // 8 pixels.
    const auto y = juce::jmap (std::clamp (decibels, -largestGainDb, largestGainDb), largestGainDb, -largestGainDb,
                               4.0f, getSeparatorY() - 16.0f);
    // When the separator is less than 16 pixels from the top, the lower end above turns negative.
    // std::clamp in turn needs getSeparatorY() to be at least 0.
    return std::clamp (y, 0.0f, getSeparatorY());
}

HistoryGraph::CurveFills HistoryGraph::getCurveFills() const
{
    constexpr std::array brightBand { 0.69, 0.72, 0.75 };
    const auto dark = findColour (Palette::backgroundDark), panel = findColour (Palette::panel);
    const auto text = findColour (Palette::text), light = findColour (Palette::panelLight);
    const auto faint = [&] (float alpha) { return light.withAlpha (alpha); };

    return { .inputArea = makeGradient (
                 { panel, panel.darker(), panel.interpolatedWith (text, 0.12f), panel.darker(), dark }, brightBand),
             .inputLine = text.withAlpha (0.45f),
             .outputArea =
                 makeGradient ({ faint (0.45f), faint (0.2f), faint (0.25f), faint (0.15f), faint (0.0f) }, brightBand),
             .outputLine = faint (0.8f),
             .gainLine = makeGainGradient (text) };
}

void HistoryGraph::paintBackground (juce::Graphics& g)
{
    // A level at floorDb gives 0 and one at 0 dB gives 1, where the hue has turned by 0.1 and the
    // lightness has grown by 30 per cent.
    const auto loudness =
        1.0f - LevelHistory::toDecibels (processor.outNode.getOutputLevel (-1), 0.0f) / dynamicsScale::floorDb;
    const auto glow = findColour (Palette::panel)
                          .withBrightness (0.6f)
                          .withSaturation (0.7f)
                          .withRotatedHue (0.1f * loudness)
                          .withMultipliedLightness (1.0f + 0.3f * loudness);

    auto gradient = juce::ColourGradient::vertical (glow.withAlpha (0.0f), getSeparatorY(), glow.withAlpha (0.0f),
                                                    (float) getHeight());
    gradient.addColour (0.5, glow.withAlpha (0.66f));
    g.setGradientFill (gradient);
    g.fillRect (getLocalBounds().withTop ((int) getSeparatorY()));
}

void HistoryGraph::paintGainScale (juce::Graphics& g)
{
    constexpr float innermostLineDb = 3.0f;

    for (const auto sign : { -1, 1 })
    {
        for (const auto& line : dynamicsScale::gridLines)
        {
            if (line.decibelsDown < innermostLineDb)
                continue;

            g.setColour (
                findColour (Palette::panelLight).withAlpha (line.decibelsDown == innermostLineDb ? 0.2f : 0.1f));
            dynamicsScale::paintGridLine (g, *this, getGainY ((float) sign * line.decibelsDown));
        }

        g.setColour (findColour (Palette::accent).withMultipliedBrightness (1.2f));
        // Starting at the 0 dB line keeps the first label clear of it. lastY moves on only when a
        // label is painted, so a skipped one does not hold back the next.
        auto lastY = getGainY (0.0f);

        for (const auto level : dynamicsScale::labelledLevels)
            if (const auto y = getGainY ((float) (sign * level)); y > 0.0f && std::abs (y - lastY) > labelSpacing)
                paintScaleLabel (g, juce::String (sign * level), lastY = y);
    }
}
} // namespace spinroll
