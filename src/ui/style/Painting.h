#pragma once

#include "ui/style/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** Component properties that the shared painters and the editor frame read. */
namespace ViewProperty
{
inline const juce::Identifier square { "square" };     ///< true: a button without rounded corners
inline const juce::Identifier alwaysOn { "alwaysOn" }; ///< present: a button always in its "on" colour
inline const juce::Identifier miniview { "miniview" }; ///< true: a processor's view with a compact layout
} // namespace ViewProperty

/** The slight turn of hue that tells equal things in different places apart, for a distance in pixels. */
constexpr float hueDrift (float pixels) noexcept
{
    return pixels / 15000.0f;
}

/** A component's width and height for drawing: `const auto [w, h] = getSizeOf (*this)`. */
inline std::pair<float, float> getSizeOf (const juce::Component& component) noexcept
{
    return { static_cast<float> (component.getWidth()), static_cast<float> (component.getHeight()) };
}

/** A copy of the path, centred in the area with its proportions kept. Empty when either has no extent. */
juce::Path fitPath (juce::Path path, juce::Rectangle<float> area);

/** Paints a button's background on any component, from its TextButton colours and its ViewProperty values. */
void paintAsButton (juce::Graphics& g, juce::Component& component, bool isOver, bool isDown, bool isOn);

/** The sheen's shape: a radial glow, or the deck's linear wash that keeps its faint colour to the end. */
enum class Shine
{
    radial,
    linearWash
};

/** Fills the context with a faint glow whose place follows the component's place on the screen. It is kept as an
    image in the component's properties, and drawn anew only when it would differ.
*/
void paintShine (juce::Graphics& g, juce::Component* component, Shine shape = Shine::radial);

/** The image that paintShine draws, at a pixel scale, for a view that takes it into a picture of its own. */
const juce::Image& getShineImage (juce::Component& component, float scale, Shine shape);

/** A transparent image that covers an area at a context's physical pixel scale, for a cache that is drawn without
    resampling; empty for an empty area.
*/
juce::Image makeImageAtPixelScale (juce::Rectangle<int> area, float scale);

/** Draws such an image at the origin, one image pixel to one physical pixel. */
void drawAtPixelScale (juce::Graphics& g, const juce::Image& image, float scale);

/** The two-pixel gradient border that brightens under the mouse and with the keyboard focus. */
void paintFocusOutline (juce::Graphics& g, juce::Component& component);

/** How the inner rim of a bevelled panel takes the outer rim's gradient. */
enum class InnerRim
{
    same,   // both rims with one gradient
    swapped // the inner rim with the gradient's two colours swapped
};

/** Fills a rounded panel in `colour` and gives it a bevelled double rim. The rims' radial gradient runs from
    (0.2, 0.2) to (0.9, 0.9) of the panel's size, measured from the origin of what is painted. */
void paintBevelledPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour,
                         InnerRim innerRim = InnerRim::same);

/** The shaded, outlined background of a free-standing box. */
void paintBoxBackground (juce::Graphics& g, juce::Component& component);

/** The drop-down triangle at the right end of a choice box. */
void paintDropDownArrow (juce::Graphics& g, juce::Component& box);

/** Draws a label's text inside a three-pixel margin, as asterisks when the label's name contains "password". */
void paintLabelText (juce::Graphics& g, const juce::Label& label);

/** The usable area of the monitor that holds the component; its own screen bounds when there is no display. */
juce::Rectangle<int> getMonitorAreaOf (const juce::Component& component);
} // namespace spinroll
