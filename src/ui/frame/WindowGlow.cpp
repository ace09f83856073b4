/*
 * Keeps the grain and the glow as one image and blends it over the editor. prepare() opens a paint
 * and renders the image again if its look has changed; views may then take areas of it, and
 * paint() leaves those out and closes the paint. isPainting carries that state between the calls.
 */
#include "ui/frame/WindowGlow.h"

#include "ui/style/Painting.h"

namespace spinroll
{
void WindowGlow::prepare (juce::Graphics& g, const juce::Component& editor, const juce::Image& grain)
{
    taken.clear();
    isPainting = ! editor.getLocalBounds().isEmpty();

    if (! isPainting)
        return;

    const auto towardsMonitorCentre = getMonitorAreaOf (editor).getCentre() - editor.getScreenBounds().getCentre();
    const Look wanted { editor.getLocalBounds(), towardsMonitorCentre.toFloat() * 0.5f,
                        editor.findColour (Palette::background), g.getInternalContext().getPhysicalPixelScaleFactor() };

    // The new look is stored and the old one compared in one step. A move of the window changes
    // the lean, so it too leads to a new render.
    if (std::exchange (look, wanted) != wanted)
        render (grain);
}

void WindowGlow::paint (juce::Graphics& g, const juce::Component& editor, const juce::Image& grain)
{
    // The editor's paint() is passed over where its children hide all that is to be painted.
    if (! isPainting)
        prepare (g, editor, grain);

    if (! std::exchange (isPainting, false))
        return;

    for (const auto& area : taken)
        g.excludeClipRegion (area);

    lastTaken.swapWith (taken);
    taken.clear();
    g.setOpacity (1.0f);
    drawAtPixelScale (g, image, look.scale);
}

const juce::Image* WindowGlow::getImageToTake() const noexcept
{
    return isPainting && look.scale == 1.0f && image.isValid() ? &image : nullptr;
}

float WindowGlow::getStrength (int editorWidth) noexcept
{
    return editorWidth >= 800 ? 0.2f : std::max (0.0f, static_cast<float> (editorWidth - 500) / 600.0f);
}

void WindowGlow::render (const juce::Image& grain)
{
    ++numRenders;
    image = makeImageAtPixelScale (look.bounds, look.scale);

    if (image.isNull())
        return;

    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (look.scale));

    if (grain.isValid())
    {
        g.setTiledImageFill (grain, 0, 0, 0.01f);
        g.fillAll();
    }

    const auto half = look.bounds.getCentre().toFloat();
    const auto centre = half + look.lean;
    const auto rim = look.colour.withRotatedHue (0.05f);

    // The radius is half the diagonal: in an 800 by 600 editor it is 500 pixels, so the white
    // middle fades out at 175, only the grain shows up to 190, and the rim then grows to its full
    // strength at 500.
    juce::ColourGradient glow (juce::Colours::white.withAlpha (0.05f), centre,
                               rim.withAlpha (getStrength (look.bounds.getWidth())).withMultipliedBrightness (0.75f),
                               centre + half, true);
    glow.addColour (0.35, juce::Colours::white.withAlpha (0.0f));
    glow.addColour (0.38, rim.withAlpha (0.0f));
    g.setGradientFill (glow);
    g.fillAll();
}
} // namespace spinroll
