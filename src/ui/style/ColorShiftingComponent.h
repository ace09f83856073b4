#pragma once

#include "ui/style/StyleSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** The base of nearly every view. It derives its palette from its parent's, a little darker and more saturated at each
    level, and passes it on to the colour ids of JUCE's widgets. Call refreshColors() at the start of paint().
*/
class ColorShiftingComponent : public juce::Component
{
public:
    /** Derives the palette anew if the parent's seed colour has changed. Cheap when it has not. */
    void refreshColors();

    /** Maps the parent's palette onto the colour ids of JUCE's widgets. */
    void refreshCompColors();

    void setBaseColorShift (float newBaseShift, float saturation) noexcept;
    float getBaseShift() const noexcept { return baseShift; }

    juce::Colour shiftColor (juce::Colour colour, float hueOffset = 0.0f, float amount = 1.0f) const noexcept;

    /** Takes the colours of a palette as this component's own. */
    void copyPalette (const StyleSheet::ColorPalette& palette);

    /** A turn of hue that grows with the distance from the centre of the monitor. */
    float getPositionalHueShift() const;

    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

private:
    juce::Colour deriveFromParent (int colourId) const;

    float hueShift = 0.01f;
    float saturationFactor = 1.01f;
    float brightnessFactor = 0.95f;
    float baseShift = 0.02f;
};
} // namespace spinroll
