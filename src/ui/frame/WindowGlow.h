#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** The grain and the soft glow over an editor, which leans towards the middle of the monitor.
    It lies over every animated view, so it is kept as an image and drawn anew only when it would differ. A view that
    is painted on every frame may take the glow into its own picture while the editor paints: the glow then leaves
    out the areas it took, so that each pixel there is blended once a frame rather than twice. Message thread only.
*/
class WindowGlow
{
public:
    /** Call from the editor's paint(), before its children paint: readies the image for this paint. */
    void prepare (juce::Graphics& g, const juce::Component& editor, const juce::Image& grain);

    /** Call from the editor's paintOverChildren(): draws the glow over the editor, except over the areas taken during
        this paint, and ends the paint. */
    void paint (juce::Graphics& g, const juce::Component& editor, const juce::Image& grain);

    /** While the editor paints, the glow in the editor's pixels, to take into a view's picture; null outside a paint,
        and where the editor's pixels are not its logical ones (a scaled display), as the areas could not be left out
        exactly there.
    */
    const juce::Image* getImageToTake() const noexcept;

    /** Leaves an area of the editor out of this paint's glow, for a view that has drawn the glow there itself. */
    void take (juce::Rectangle<int> areaInEditor) { taken.add (areaInEditor); }

    /** The opacity of the glow's rim in an editor of this width. */
    static float getStrength (int editorWidth) noexcept;

    int getNumRenders() const noexcept { return numRenders; }

    /** The areas that views took in the last paint. */
    const juce::RectangleList<int>& getLastTaken() const noexcept { return lastTaken; }

private:
    struct Look
    {
        juce::Rectangle<int> bounds;
        juce::Point<float> lean;
        juce::Colour colour;
        float scale = 1.0f; ///< physical pixels to a logical one

        bool operator== (const Look&) const = default;
    };

    void render (const juce::Image& grain);

    Look look;
    juce::Image image;
    juce::RectangleList<int> taken, lastTaken;
    bool isPainting = false;
    int numRenders = 0;
};
} // namespace spinroll
