#include "effects_host/views/XY_EffectPad.h"

#include "core/params/MidiParam.h"
#include "ui/style/Palette.h"

namespace spinroll
{
void XY_EffectPad::refreshGraph()
{
    if (! getImage().isValid())
        return;

    const auto x = getXParam() != nullptr ? getXParam()->getValue() : 0.0f;
    const auto y = getYParam() != nullptr ? getYParam()->getValue() : 0.0f;
    const auto colour = findColour (Palette::accent).withRotatedHue (0.3f + 0.2f * x + 0.1f * y);
    const auto centre = getLocalBounds().toFloat().getRelativePoint (x, 1.0f - y);

    juce::Graphics g (getImage());
    g.fillAll (findColour (Palette::backgroundDark));

    // The glow reaches as far as the top left corner, and so has no size when the handle is there.
    if (centre.getDistanceFromOrigin() >= 1.0f)
    {
        g.setGradientFill (juce::ColourGradient (colour, centre, colour.withAlpha (0.1f), {}, true));
        g.fillAll();
    }

    const auto handle = juce::Rectangle (4.0f, 4.0f).withCentre (centre);
    g.setColour (colour.withAlpha (0.5f));
    g.fillEllipse (handle);
    g.setColour (colour);
    g.drawEllipse (handle, 1.0f);
}
} // namespace spinroll
