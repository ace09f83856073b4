#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** The artwork of a knob: four SVG layers tinted in the knob's colour and rendered once, at the size of the pixels
    they are shown in, so that a paint only places three images.
*/
class KnobFace
{
public:
    /** The new tint shows once the layers are next rendered. */
    void setTint (juce::Colour knobColour, juce::Colour whitePoint) noexcept;

    /** Has every layer rendered again at its next use. */
    void invalidate() noexcept;

    /** The ring in which the value is shown, fitted into the knob's square. */
    juce::Path getTrack (juce::Rectangle<float> area);

    /** Draws the body turned to `angle`, under a light that leans towards the top of the owner's monitor. */
    void drawBody (juce::Graphics& g, juce::Rectangle<float> area, float angle, const juce::Component& owner);

    /** How often the SVG files have been parsed, which is the expensive step. */
    int getNumParses() const noexcept { return numParses; }

    /** Turns each upper-case "#RRGGBB" grey, and the word "white", into `tint` at the same brightness. */
    static juce::String recolour (const juce::String& svgText, juce::Colour tint);

private:
    enum LayerIndex
    {
        track,
        body,
        fixedLight,
        turningLight,
        numLayers
    };

    struct KnobLayer
    {
        bool dirty = true;
        std::unique_ptr<juce::Drawable> drawable;
        juce::Image image;
    };

    void refreshSVGs();
    void paint_render_layer (LayerIndex index, float rotation);

    std::array<KnobLayer, numLayers> layers;
    juce::Path outline;
    juce::Colour tint, white, parsedTint, parsedWhite;
    int pixelSize = 0;
    int lastScreenX = 0;
    int numParses = 0;
};
} // namespace spinroll
