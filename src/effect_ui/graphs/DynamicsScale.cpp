/*
 * Draws the shared background of the dynamics graphs: grid lines placed by the caller's own
 * decibel mapping, and a glow along the unity diagonal.
 */
#include "effect_ui/graphs/DynamicsScale.h"

#include "ui/style/Painting.h"

namespace spinroll::dynamicsScale
{
void paintGridLine (juce::Graphics& g, const juce::Component& view, float y)
{
    constexpr float margin = 4.0f;
    g.drawHorizontalLine ((int) y, margin, (float) view.getWidth() - margin);
}

void paintLevelGrid (juce::Graphics& g, const juce::Component& view, const std::function<float (float)>& getY)
{
    for (const auto& line : gridLines)
    {
        g.setColour (view.findColour (Palette::panelLight).withAlpha (line.alpha));
        paintGridLine (g, view, getY (-line.decibelsDown));
    }
}

void paintUnityGlow (juce::Graphics& g, const juce::Component& view, float alpha)
{
    constexpr float reach = 0.05f;
    const auto [w, h] = getSizeOf (view);
    const auto colour = view.findColour (Palette::panelLight);

    juce::Path belowUnity;
    belowUnity.addTriangle (0.0f, h, w, 0.0f, w, h);
    // The gradient runs at right angles to the diagonal whatever the view's shape, since (h, w) is
    // perpendicular to (w, -h). At 400 by 200 it goes from (200, 100) to (210, 120).
    g.setGradientFill ({ colour.withAlpha (alpha), w / 2, h / 2, colour.withAlpha (0.0f), w / 2 + reach * h,
                         h / 2 + reach * w, false });
    g.fillPath (belowUnity);
}
} // namespace spinroll::dynamicsScale
