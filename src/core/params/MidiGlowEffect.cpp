/*
 * Draws a blurred copy of the widget in the glow colour, then the widget itself over it, then a
 * thin tint over both.
 */
#include "core/params/MidiGlowEffect.h"

namespace spinroll
{

void MidiGlowEffect::setGlow (float newRadius, juce::Colour newColour) noexcept
{
    glowRadius = newRadius;
    glowColour = newColour;
}

void MidiGlowEffect::applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha)
{
    constexpr float strongestTint = 0.2f;

    // A radius of 0 gives a size of 0, so no halo is made.
    if (const auto size = juce::roundToInt (glowRadius * scaleFactor * 2.0f); size > 0 && ! glowColour.isTransparent())
    {
        juce::Image halo (image.getFormat(), image.getWidth(), image.getHeight(), true);
        juce::ImageConvolutionKernel blur (size);
        blur.createGaussianBlur (glowRadius);
        blur.rescaleAllValues (glowRadius);
        blur.applyToImage (halo, image, image.getBounds());

        g.setColour (glowColour.withMultipliedAlpha (alpha));
        g.drawImageAt (halo, 0, 0, true);
    }

    g.setOpacity (alpha);
    g.drawImageAt (image, 0, 0, false);
    // An opaque colour tints at 0.2, and a fainter one than that keeps its alpha.
    g.fillAll (glowColour.withAlpha (std::min (glowColour.getFloatAlpha(), strongestTint)));
}

} // namespace spinroll
