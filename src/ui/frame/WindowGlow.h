#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** The grain and the soft glow over an editor, which leans towards the middle of the monitor.
    It lies over every animated view, so it is kept as an image and drawn anew only when it would differ.
*/
class WindowGlow
{
public:
    void paint (juce::Graphics& g, const juce::Component& editor, const juce::Image& grain);

    /** The opacity of the glow's rim in an editor of this width. */
    static float getStrength (int editorWidth) noexcept;

    int getNumRenders() const noexcept { return numRenders; }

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
    int numRenders = 0;
};
} // namespace spinroll
