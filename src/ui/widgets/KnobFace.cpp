/*
 * Turns SVG artwork into tinted images and caches them in layers, each with a dirty flag that is
 * cleared when the layer is next used. Parsing and rendering are separate steps: refreshSVGs()
 * parses only when a colour has changed, while paint_render_layer() also runs for a new size or
 * light angle. setTint() marks nothing dirty, so invalidate() has to follow it before a new colour
 * shows.
 */
#include "ui/widgets/KnobFace.h"

#include "ui/style/Painting.h"

#include <BinaryData.h>

namespace spinroll
{
namespace
{
/** The side of the square in which the body and its two lights are drawn. */
constexpr float artworkSize = 133.0f;

// In the order of LayerIndex, since refreshSVGs() pairs names and layers by index.
constexpr std::array layerResources { "knob_track_svg", "knob_svg", "knob_highlights_svg", "knob_highlights_rot_svg" };

juce::String loadResource (const char* name)
{
    int size = 0;
    const auto* data = CommonBinaryData::getNamedResource (name, size);
    return juce::String::fromUTF8 (data, size);
}

/** The light comes from the middle of the monitor's top edge. */
float getLightAngle (const juce::Component& owner)
{
    const auto monitor = getMonitorAreaOf (owner);
    const auto centre = owner.getScreenBounds().getCentre();
    // Zero straight below the light, positive when the light is to the right: a knob 500 pixels
    // left of it and 500 below gets 45 degrees clockwise.
    return std::atan2 (static_cast<float> (monitor.getCentreX() - centre.x),
                       static_cast<float> (centre.y - monitor.getY()));
}
} // namespace

void KnobFace::setTint (juce::Colour knobColour, juce::Colour whitePoint) noexcept
{
    tint = knobColour;
    white = whitePoint;
}

void KnobFace::invalidate() noexcept
{
    for (auto& layer : layers)
        layer.dirty = true;
}

juce::Path KnobFace::getTrack (juce::Rectangle<float> area)
{
    // The flag starts as true, so the first call parses the artwork before the drawable is used.
    if (std::exchange (layers[track].dirty, false))
    {
        refreshSVGs();
        outline = layers[track].drawable->getOutlineAsPath();
    }

    // The fit is applied to a copy, so the cached outline can serve areas of other sizes.
    auto path = outline;
    path.applyTransform (path.getTransformToScaleToFit (area, true, juce::Justification::centredTop));
    path.setUsingNonZeroWinding (true);
    return path;
}

void KnobFace::drawBody (juce::Graphics& g, juce::Rectangle<float> area, float angle, const juce::Component& owner)
{
    // Twice the shown size, so that the edges stay sharp when an image is turned.
    const auto wantedSize =
        static_cast<int> (std::ceil (2.0f * area.getWidth() * g.getInternalContext().getPhysicalPixelScaleFactor()));

    // An empty area leaves before pixelSize is changed, so the cached images stay usable.
    if (wantedSize < 1)
        return;

    if (std::exchange (pixelSize, wantedSize) != wantedSize)
        invalidate();

    // Moving sideways changes the light's angle, which is rendered into this one layer. The other
    // images are kept.
    if (const auto screenX = owner.getScreenX(); std::exchange (lastScreenX, screenX) != screenX)
        layers[fixedLight].dirty = true;

    const auto upright =
        juce::AffineTransform::scale (area.getWidth() / static_cast<float> (pixelSize)).translated (area.getPosition());
    const auto turned = upright.rotated (angle, area.getCentreX(), area.getCentreY());
    g.setOpacity (1.0f);

    for (const auto index : { body, fixedLight, turningLight })
    {
        if (std::exchange (layers[index].dirty, false))
            paint_render_layer (index, index == fixedLight ? getLightAngle (owner) : 0.0f);

        g.drawImageTransformed (layers[index].image, index == fixedLight ? upright : turned);
    }
}

juce::String KnobFace::recolour (const juce::String& svgText, juce::Colour tint)
{
    constexpr size_t numDigits = 6;
    const auto shade = [tint] (float brightness) { return tint.withBrightness (brightness).toDisplayString (false); };
    auto text = svgText.toStdString();

    for (auto at = text.find ('#'); at != std::string::npos; at = text.find ('#', at + 1))
    {
        const juce::String digits (text.substr (at + 1, numDigits));
        // The first two digits are taken as a grey level and the grey is written out again for
        // comparison. "808080" matches and becomes the tint at brightness 0.5, whereas "80FF80"
        // and lower-case digits stay. The replacement has six digits too, so the search position
        // remains valid.
        const auto level = static_cast<juce::uint8> (digits.substring (0, 2).getHexValue32());

        if (const juce::Colour grey (level, level, level); digits == grey.toDisplayString (false))
            text.replace (at + 1, numDigits, shade (grey.getBrightness()).toStdString());
    }

    return juce::String (text).replace ("white", "#" + shade (1.0f));
}

void KnobFace::refreshSVGs()
{
    // The count is tested because the colours start out equal to the parsed ones, which would
    // otherwise prevent the first parse.
    if (numParses > 0 && tint == parsedTint && white == parsedWhite)
        return;

    parsedTint = tint;
    parsedWhite = white;
    ++numParses;

    for (size_t i = 0; i < layers.size(); ++i)
    {
        layers[i].drawable =
            juce::Drawable::createFromSVG (*juce::parseXML (recolour (loadResource (layerResources[i]), tint)));
        // This catches what is still pure white after recolour(), such as a lower-case "#ffffff"
        // or white under a tint without saturation.
        layers[i].drawable->replaceColour (juce::Colours::white, white);
    }
}

void KnobFace::paint_render_layer (LayerIndex index, float rotation)
{
    refreshSVGs();

    auto& layer = layers[index];
    layer.image = juce::Image (juce::Image::ARGB, pixelSize, pixelSize, true);

    juce::Graphics g (layer.image);
    // The rotation is about the middle of the artwork in its own units, so it has to come before
    // the scaling to pixels.
    layer.drawable->draw (g, 1.0f,
                          juce::AffineTransform::rotation (rotation, artworkSize / 2.0f, artworkSize / 2.0f)
                              .scaled (static_cast<float> (pixelSize) / artworkSize));
}
} // namespace spinroll
