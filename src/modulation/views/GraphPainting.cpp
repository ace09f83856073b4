/*
 * Fits a path into a component and paints it as a shaded graph, and holds the scale of the level
 * meters. The form of paintAsGraph() that takes a range adds it to the path as points and hands
 * over to the form that takes a baseline, which does the drawing. With too little room or too flat
 * a path, nothing is painted and the identity transform comes back.
 */
#include "modulation/views/GraphPainting.h"

#include "ui/style/Palette.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{
namespace
{
constexpr int narrowestGraph = 20;
constexpr float graphMarginX = 4.0f;
constexpr float graphMarginY = 8.0f;
constexpr float meterRangeDb = 60.0f;
constexpr float panelCorner = 4.0f;

juce::Colour getLineColour (juce::Colour background)
{
    // The brightness moves by half and wraps at 1: 0.2 gives 0.7 and 0.8 gives 0.3, so the line
    // stands out from a dark or a light background.
    return background.withBrightness (std::fmod (background.getBrightness() + 0.5f, 1.0f));
}

/** The path's first stretch, closed along the baseline. */
juce::Path getAreaUnder (const juce::Path& path, float baseline)
{
    const auto bounds = path.getBounds();
    juce::Path area;
    area.startNewSubPath (bounds.getX(), baseline);

    for (juce::PathFlatteningIterator segment (path); segment.next();)
    {
        if (segment.subPathIndex == 0)
            area.lineTo (segment.x1, segment.y1);

        area.lineTo (segment.x2, segment.y2);

        // Later sub-paths are not traced, among them the lone points that paintAsGraph() adds for
        // its range.
        if (segment.isLastInSubpath())
            break;
    }

    area.lineTo (bounds.getRight(), baseline);
    area.closeSubPath();
    return area;
}
} // namespace

juce::AffineTransform paintAsGraph (juce::Graphics& g, juce::Component* component, juce::Path path,
                                    juce::Range<float> valueRange)
{
    // Measured before the points below are added, since they lie at x = 0 and could give width to
    // a path that has none.
    if (path.getBounds().getWidth() <= 0.0f)
        return {};

    // A sub-path of one point draws nothing but widens the bounds that the graph is fitted to:
    // with a range of -1 to 1, a path between 0 and 0.3 takes up 15% of the plot's height instead
    // of all of it.
    path.startNewSubPath (0.0f, valueRange.getStart());
    path.startNewSubPath (0.0f, valueRange.getEnd());
    return paintAsGraph (g, *component, std::move (path), 0.0f);
}

juce::AffineTransform paintAsGraph (juce::Graphics& g, juce::Component& component, juce::Path path, float baseline)
{
    const auto bounds = component.getLocalBounds().toFloat();
    const auto plot = bounds.reduced (graphMarginX, graphMarginY);

    // A flat path has no height to scale, so it counts as empty here unless a range has given it
    // some.
    if (component.getWidth() < narrowestGraph || plot.isEmpty() || path.getBounds().isEmpty())
        return {};

    const auto background = component.findColour (Palette::backgroundDark);
    g.setColour (background);
    g.fillRect (bounds);

    const auto transform = path.getTransformToScaleToFit (plot, false);
    // The baseline is in the path's units, so it goes through the same transform. It may land
    // outside the component, and the clamp keeps its place in the gradient within 0 to 1.
    const auto baselineY =
        std::clamp (juce::Point (0.0f, baseline).transformedBy (transform).y, 0.0f, bounds.getHeight());
    path.applyTransform (transform);

    const auto line = getLineColour (background);
    const auto shade = line.withAlpha (0.66f).withRotatedHue (0.1f);
    auto shading = juce::ColourGradient::vertical (shade, shade, bounds);
    shading.addColour (baselineY / bounds.getHeight(), line.withAlpha (0.0f));
    g.setGradientFill (shading);
    g.fillPath (getAreaUnder (path, baselineY));

    juce::ColourGradient glow (line, bounds.getCentre(), line.withRotatedHue (0.2f).withAlpha (0.2f), {}, true);
    glow.addColour (0.7, line.withAlpha (0.8f));
    g.setGradientFill (glow);
    g.strokePath (path, juce::PathStrokeType (1.5f));

    return transform;
}

juce::AffineTransform getGraphInset (const juce::Component& component)
{
    constexpr int inset = 8;
    const auto size = component.getLocalBounds().toFloat();
    const auto centre = component.getLocalBounds().getCentre().toFloat();

    // At 8 pixels or fewer the scale would be zero or negative. A width of 100 gives 0.92, which
    // puts the edges at 4 and 96.
    if (component.getWidth() <= inset || component.getHeight() <= inset)
        return {};

    return juce::AffineTransform::scale (1.0f - inset / size.getWidth(), 1.0f - inset / size.getHeight(), centre.x,
                                         centre.y);
}

float getMeterProportion (float level) noexcept
{
    // A level of 0.1 is -20 dB and gives 2/3. Silence comes as -100 dB, not minus infinity, and is
    // clamped to 0.
    return std::clamp (1.0f + juce::Decibels::gainToDecibels (level) / meterRangeDb, 0.0f, 1.0f);
}

float getMeterLevel (float proportion) noexcept
{
    // Proportion 0 gives 0.001, the level at -60 dB, and not silence.
    return juce::Decibels::decibelsToGain (meterRangeDb * (proportion - 1.0f));
}

void paintMeterBar (juce::Graphics& g, juce::Component& component, float level)
{
    auto bounds = component.getLocalBounds().toFloat();
    g.fillAll (component.findColour (Palette::backgroundDark));
    g.setColour (component.findColour (Palette::panelLight).withAlpha (0.66f));
    g.fillRect (bounds.removeFromBottom (getMeterProportion (level) * bounds.getHeight()));
}

void paintAsSmallContainer (juce::Graphics& g, juce::Component* component)
{
    const auto bounds = component->getLocalBounds().toFloat();
    const auto brightness =
        (component->isMouseOverOrDragging (true) ? 1.3f : 1.0f) * (component->isOnDesktop() ? 1.5f : 1.0f);

    g.setColour (component->findColour (Palette::panel).withMultipliedBrightness (brightness));
    g.fillRoundedRectangle (bounds, panelCorner);
    g.setColour (component->findColour (Palette::highlight).withMultipliedBrightness (brightness));
    g.drawRoundedRectangle (bounds.reduced (1.0f), panelCorner, 1.0f);
}

juce::Rectangle<int> truncated (float x, float y, float width, float height) noexcept
{
    return { static_cast<int> (x), static_cast<int> (y), std::max (0, static_cast<int> (width)),
             std::max (0, static_cast<int> (height)) };
}
} // namespace spinroll
