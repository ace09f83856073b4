/*
 * Paints the shared parts of the user interface: button faces, a faint shine, focus borders,
 * bevelled panels, box backgrounds, drop-down arrows and label text. Colours are looked up through
 * the component being painted, apart from the panel colour that paintBevelledPanel is given, and
 * hueDrift turns many of them slightly by position or size. Most painters work afresh on each call
 * and keep nothing. The shine is the exception: paintShine asks getShineImage for a picture stored
 * in the component's own properties, which is rendered again only when its look changes, and then
 * draws it pixel for pixel.
 */
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
// Corner radius of bevelled panels and boxes alike; paintAsButton works out its own from the
// button's height.
constexpr float panelCorner = 4.0f;
} // namespace

juce::Path fitPath (juce::Path path, juce::Rectangle<float> area)
{
    // A rectangle counts as empty when either side is zero, so a perfectly straight horizontal or
    // vertical line also gives an empty path. Without this test the scaling transform would be the
    // identity, and the path would come back at its original size and place.
    if (area.isEmpty() || path.getBounds().isEmpty())
        return {};

    path.applyTransform (path.getTransformToScaleToFit (area, true));
    return path;
}

void paintAsButton (juce::Graphics& g, juce::Component& component, bool isOver, bool isDown, bool isOn)
{
    constexpr float maxAlpha = 0.45f;
    const auto width = component.getWidth(), height = component.getHeight();

    // Below ten pixels nothing is painted, which also keeps the corner radius positive: height 10
    // gives 10 / 3 - 2 = 1.
    if (width < 10 || height < 10)
        return;

    const auto& properties = component.getProperties();
    // Only the presence of alwaysOn counts, so setting it to false still turns the look on; the
    // property has to be removed. The square property further down is read by value instead.
    const auto looksOn = isOn || properties.contains (ViewProperty::alwaysOn);
    auto colour =
        component.findColour (looksOn ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

    if (isOver || isDown)
        colour = colour.brighter (0.2f);

    if (! component.isEnabled())
        colour = colour.withMultipliedSaturation (0.33f).withMultipliedAlpha (0.33f).withMultipliedBrightness (0.66f);

    colour = colour.withRotatedHue (hueDrift (static_cast<float> (component.getX() + component.getY())));
    // The cap comes after the hover and disabled changes, so a colour already fainter than 0.45
    // stays as it is and a stronger one is brought down to it.
    colour = colour.withAlpha (std::min (colour.getFloatAlpha(), maxAlpha));

    // The fade may run past the bottom edge. A 200 by 40 button fades over 100 pixels, so its
    // lower edge still has 60 percent of the starting alpha, while a 40 by 40 one fades out
    // completely.
    const auto fadeLength = static_cast<float> (std::max (height, width / 2));
    const auto face = component.getLocalBounds().reduced (1).toFloat();
    const int corner = height / 3 - 2;
    g.setGradientFill (juce::ColourGradient::vertical (colour, 0.0f, colour.withAlpha (0.0f), fadeLength));

    if (properties[ViewProperty::square])
        g.fillRect (face);
    else
        g.fillRoundedRectangle (face, static_cast<float> (corner));
}

namespace
{
/** A component's shine as it was last painted, at the context's pixel scale, so that a frame only draws it. */
class ShineImage : public juce::ReferenceCountedObject
{
public:
    // Everything the picture depends on. Equality compares all members exactly, so any input added
    // to render must be added here too, or a stale image would go on being drawn.
    struct Look
    {
        juce::Rectangle<int> bounds;
        float angle = 0.0f, scale = 1.0f;
        juce::Colour light;
        Shine shape = Shine::radial;

        bool operator== (const Look&) const = default;
    };

    // Finds the component's shine, or creates it on first use. The property holds a counted
    // reference, so the object lives as long as the property does and needs no other owner.
    static ShineImage& of (juce::Component& component)
    {
        static const juce::Identifier key ("shineImage");
        auto& properties = component.getProperties();

        if (auto* existing = dynamic_cast<ShineImage*> (properties[key].getObject()))
            return *existing;

        auto* created = new ShineImage();
        properties.set (key, juce::var (created));
        return *created;
    }

    const juce::Image& get (const Look& wanted)
    {
        // The exchange stores the new look before comparing the old one with it, so render already
        // reads the wanted values. Only one look is kept: two callers that alternate between
        // scales or shapes for one component cause a render on each call.
        if (std::exchange (look, wanted) != wanted || image.isNull())
            render();

        return image;
    }

private:
    void render()
    {
        // The bounds are local and start at the origin, so their centre is also half the width and
        // half the height.
        const auto half = look.bounds.getCentre().toFloat();
        // Adding pi turns the direction round, so the glow sits on the side facing the top middle
        // of the screen. In a 200 by 40 component straight below it, the radius is 1.25 * 20 = 25
        // and the centre lies 5 pixels above the top edge.
        const auto centre = half.getPointOnCircumference (1.25f * std::min (half.x, half.y),
                                                          look.angle + juce::MathConstants<float>::pi);
        const auto reach = 0.9f * std::max (half.x, half.y);

        // The radial glow is fully transparent between 40 and 60 percent of its reach and ends in
        // a faint black; the wash stays at alpha 0.05 throughout and only turns its hue.
        const auto isWash = look.shape == Shine::linearWash;
        const auto between = isWash ? 0.05f : 0.0f;
        const auto end = isWash ? look.light.withAlpha (0.05f).withRotatedHue (0.2f)
                                : look.light.withAlpha (0.05f).withBrightness (0.0f).withRotatedHue (0.2f);

        juce::ColourGradient shine (look.light.withAlpha (0.05f), centre, end, centre.translated (reach, reach),
                                    ! isWash);
        shine.addColour (0.4, look.light.withAlpha (between).withRotatedHue (0.1f));
        shine.addColour (0.6, look.light.withAlpha (between).withRotatedHue (0.15f));

        image = makeImageAtPixelScale (look.bounds, look.scale);
        juce::Graphics g (image);
        // With the scale applied to the context, the gradient can stay in component units while
        // the image has physical pixels.
        g.addTransform (juce::AffineTransform::scale (look.scale));
        g.setGradientFill (shine);
        g.fillAll();
    }

    Look look;
    juce::Image image;
};
} // namespace

const juce::Image& getShineImage (juce::Component& component, float scale, Shine shape)
{
    const auto onScreen = component.getScreenBounds().toFloat().getCentre();
    const auto monitorCentreX = static_cast<float> (getMonitorAreaOf (component).getCentreX());
    const auto light = component.findColour (Palette::panelLight).interpolatedWith (juce::Colours::white, 0.33f);
    // The angle runs clockwise from straight up, seen from the point at screen height 0 over the
    // monitor's middle. A component directly below gives atan2 (0, negative) = pi. Moving a window
    // can change it, and so causes a new render.
    return ShineImage::of (component).get (
        { component.getLocalBounds(), std::atan2 (onScreen.x - monitorCentreX, -onScreen.y), scale, light, shape });
}

void paintShine (juce::Graphics& g, juce::Component* component, Shine shape)
{
    if (component == nullptr || component->getWidth() < 2 || component->getHeight() < 2)
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Images are drawn with the context's current opacity, so one left over from earlier painting
    // would dim the shine.
    g.setOpacity (1.0f);
    drawAtPixelScale (g, getShineImage (*component, scale, shape), scale);
}

juce::Image makeImageAtPixelScale (juce::Rectangle<int> area, float scale)
{
    const auto width = juce::roundToInt ((float) area.getWidth() * scale);
    const auto height = juce::roundToInt ((float) area.getHeight() * scale);
    // Only the area's size matters, not its position. A small area whose scaled side rounds to
    // zero gives a null image as well, which drawAtPixelScale skips.
    return width > 0 && height > 0 ? juce::Image (juce::Image::ARGB, width, height, true) : juce::Image();
}

void drawAtPixelScale (juce::Graphics& g, const juce::Image& image, float scale)
{
    if (image.isNull())
        return;

    if (scale == 1.0f)
        g.drawImageAt (image, 0, 0);
    else
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale));
}

void paintFocusOutline (juce::Graphics& g, juce::Component& component)
{
    if (component.getWidth() < 8 || component.getHeight() < 8)
        return;

    const auto area = component.getLocalBounds().toFloat();
    // Focus is tested first and so wins over the mouse; both tests include child components. The
    // top edge has 0.5 of panelLight's brightness at rest, 0.6 under the mouse and 0.7 with focus.
    const auto [topGain, bottomGain] = component.hasKeyboardFocus (true)        ? std::pair (1.4f, 1.5f)
                                       : component.isMouseOverOrDragging (true) ? std::pair (1.2f, 1.25f)
                                                                                : std::pair (1.0f, 1.0f);
    const auto top = component.findColour (Palette::panelLight).withMultipliedBrightness (0.5f * topGain);
    const auto bottom = component.findColour (Palette::panel)
                            .withRotatedHue (hueDrift (area.getWidth()))
                            .withMultipliedBrightness (bottomGain);

    g.setGradientFill (juce::ColourGradient::vertical (top, bottom, area));
    g.drawRect (area, 2.0f);
}

void paintBevelledPanel (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, InnerRim innerRim)
{
    // A stroke is centred on its outline, so at an inset of half this width its outer edge falls
    // exactly on the area's edge and nothing is cut off.
    constexpr float rim = 1.5f;
    const auto lit = colour.withMultipliedBrightness (1.35f).withRotatedHue (hueDrift (area.getX()));
    const auto shaded = colour.withMultipliedBrightness (0.75f).withRotatedHue (hueDrift (area.getRight()));
    const auto from = juce::Point (0.2f * area.getWidth(), 0.2f * area.getHeight());
    const auto to = juce::Point (0.9f * area.getWidth(), 0.9f * area.getHeight());
    const auto strokeRim = [&] (float inset, juce::Colour inner, juce::Colour outer)
    {
        g.setGradientFill (juce::ColourGradient (inner, from, outer, to, true));
        g.drawRoundedRectangle (area.reduced (inset), panelCorner, rim);
    };

    g.setColour (colour);
    g.fillRoundedRectangle (area.reduced (1.0f), panelCorner);
    strokeRim (rim, lit, shaded);

    if (innerRim == InnerRim::swapped)
        strokeRim (rim / 2.0f, shaded, lit);
    else
        strokeRim (rim / 2.0f, lit, shaded);
}

void paintBoxBackground (juce::Graphics& g, juce::Component& component)
{
    const auto area = component.getLocalBounds().toFloat();
    const auto shading = [&] (int colourId, float bottomBrightness)
    {
        const auto colour = component.findColour (colourId);
        return juce::ColourGradient::vertical (
            colour, colour.withMultipliedBrightness (bottomBrightness).withRotatedHue (hueDrift (area.getWidth())),
            area);
    };

    g.setGradientFill (shading (Palette::background, 0.75f));
    g.fillRoundedRectangle (area, panelCorner);
    g.setGradientFill (shading (Palette::highlight, 1.2f));
    // Half the stroke's width as inset keeps the whole outline inside the component.
    g.drawRoundedRectangle (area.reduced (0.75f), panelCorner, 1.5f);
}

void paintDropDownArrow (juce::Graphics& g, juce::Component& box)
{
    const auto [w, h] = getSizeOf (box);
    const auto side = std::min (w, h);
    // A square cell at the right end. In a 120 by 24 box it starts at x = 96, and the triangle
    // points down to (108, 15.6) from a base between x = 103.2 and 112.8.
    const juce::Rectangle cell (w - side, 0.0f, side, side);

    juce::Path arrow;
    arrow.addTriangle (cell.getRelativePoint (0.5f, 0.65f), cell.getRelativePoint (0.7f, 0.45f),
                       cell.getRelativePoint (0.3f, 0.45f));
    g.setColour (box.findColour (Palette::text).withAlpha (0.15f).withMultipliedAlpha (box.isEnabled() ? 1.0f : 0.3f));
    g.fillPath (arrow);
}

// Uses the font and colour already set in the context, so the caller must set both first.
void paintLabelText (juce::Graphics& g, const juce::Label& label)
{
    const auto area = label.getLocalBounds().reduced (3);
    auto text = label.getText();

    // The label's name decides this, not its text. The mask has as many asterisks as the text has
    // characters.
    if (label.getName().containsIgnoreCase ("password"))
        text = juce::String::repeatedString ("*", text.length());

    // The height in pixels serves as the line limit, so in practice only the space restricts
    // wrapping; the minimum of 1 covers an area with no height left.
    g.drawFittedText (text, area, label.getJustificationType(), std::max (1, area.getHeight()),
                      label.getMinimumHorizontalScale());
}

juce::Rectangle<int> getMonitorAreaOf (const juce::Component& component)
{
    const auto bounds = component.getScreenBounds();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (bounds);
    return display != nullptr ? display->userArea : bounds;
}
} // namespace spinroll
