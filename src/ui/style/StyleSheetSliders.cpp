/*
 * Paints linear, two-value and rotary sliders mostly from the slider's current bounds and value,
 * using little of the geometry that JUCE hands over. A linear slider with one value gets a bar and
 * then a thumb on top of it, while one with two values goes to a routine of its own that works in
 * the pixel positions passed in. The free functions keep no state between calls, but drawing a
 * slider also changes the slider itself: its alpha or its text box style.
 */
#include "ui/style/StyleSheet.h"

#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using Gradient = juce::ColourGradient;

// Colours are looked up through the slider, so one set on the slider itself wins over the
// look-and-feel. All four share one hue drift that depends on x alone, so sliders at the same x
// drift equally.
struct ThumbColours
{
    explicit ThumbColours (const juce::Slider& slider)
    {
        const auto drift = hueDrift (static_cast<float> (slider.getX()) * 1.1f);
        body = slider.findColour (Palette::background).withRotatedHue (drift);
        top = slider.findColour (Palette::panelLight).withRotatedHue (drift);
        bottom = slider.findColour (Palette::panel).withRotatedHue (drift);
        light = slider.findColour (Palette::text).withRotatedHue (drift);
    }

    juce::Colour body, top, bottom, light;
};

// Uses the slider's own mapping, so a skewed range is followed. The slider cannot be const because
// valueToProportionOfLength is a non-const virtual.
float getProportion (juce::Slider& slider, double value)
{
    return static_cast<float> (slider.valueToProportionOfLength (value));
}

void drawTwoValueSlider (juce::Graphics& g, const juce::LookAndFeel& style, juce::Point<float> origin, float minPos,
                         float maxPos, const juce::Slider& slider)
{
    constexpr float corner = 4.0f, handleThickness = 3.0f;
    const auto [w, h] = getSizeOf (slider);
    const auto text = style.findColour (Palette::text);
    // The ends may arrive in descending order, as y shrinks when a vertical slider's value grows.
    // Positions 80 and 20 become the span 20 to 80, whose length stays positive.
    const auto span = juce::Range<float>::between (minPos, maxPos);

    g.setColour (style.findColour (Palette::backgroundDark).withAlpha (0.5f));
    g.fillRoundedRectangle (origin.x, origin.y + h / 4.0f, w, h / 2.0f, corner);

    g.setColour (text.withAlpha (slider.isEnabled() ? 0.5f : 0.25f));

    if (slider.isVertical())
        g.fillRoundedRectangle (origin.x + w / 4.0f, span.getStart(), w / 2.0f, span.getLength(), corner);
    else
        g.fillRoundedRectangle (span.getStart(), origin.y + h / 4.0f, span.getLength(), h / 2.0f, corner);

    g.setColour (text.withMultipliedBrightness (slider.isEnabled() ? 1.0f : 0.5f));

    for (const auto pos : { minPos, maxPos })
        g.drawLine (slider.isVertical() ? juce::Line (0.0f, pos, w, pos) : juce::Line (pos, 0.0f, pos, h),
                    handleThickness);
}

/** The bar grows from 0 when the range has both signs, and from its start otherwise. */
void drawValueBar (juce::Graphics& g, juce::Slider& slider, float value)
{
    // On an unskewed range of -10 to 10 zero lies at 0.5, so a value at 0.25 gives a bar from 0.25
    // to 0.5. Both comparisons are strict: -10 to 0 grows from its start.
    const auto isBipolar = slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0;
    const auto bar = juce::Range<float>::between (isBipolar ? getProportion (slider, 0.0) : 0.0f, value);
    const auto area = slider.getLocalBounds().toFloat();
    // Covers a part of the length, in proportions, and the middle half of the width. Vertical
    // sliders flip it because y grows downwards: the part 0.25 to 0.5 starts at y 0.5 and is 0.25
    // high.
    const auto fill = [&] (int colourId, juce::Range<float> part)
    {
        g.setColour (slider.findColour (colourId));
        g.fillRect (area.getProportion (slider.isVertical()
                                            ? juce::Rectangle (0.25f, 1.0f - part.getEnd(), 0.5f, part.getLength())
                                            : juce::Rectangle (part.getStart(), 0.25f, part.getLength(), 0.5f)));
    };

    fill (juce::Slider::backgroundColourId, { 0.0f, 1.0f });
    fill (juce::Slider::trackColourId, bar);
}

void drawHorizontalThumb (juce::Graphics& g, float w, float h, float position, const ThumbColours& colours)
{
    constexpr float corner = 6.0f;
    const auto halfWidth = h / 4.0f;
    // With w 100 and h 20 the half width is 5, so position 98.6 is truncated to 98 and then
    // limited to 95. The max comes last so that a slider narrower than its thumb pins the thumb to
    // the left edge.
    const auto centre = std::max (halfWidth, std::min (std::trunc (position), w - halfWidth));
    const juce::Rectangle body (centre - halfWidth, 0.0f, 2.0f * halfWidth, h);

    auto shading = Gradient::vertical (colours.top, colours.bottom, body);
    shading.addColour (0.3, colours.body);
    shading.addColour (0.6, colours.body);
    g.setGradientFill (shading);
    g.fillRoundedRectangle (body, corner);

    g.setGradientFill (Gradient::vertical (colours.body, colours.top, body));

    for (const auto groove : { -2.0f, -1.0f, 0.0f, 1.0f, 2.0f })
    {
        const auto x = centre + groove * std::floor (h / 6.0f);
        g.drawLine (x, 4.0f, x, h - 4.0f, 0.7f);
    }

    g.setGradientFill (Gradient (colours.light, body.getTopRight(), colours.body, body.getBottomRight(), true));
    g.drawRoundedRectangle (body.reduced (0.0f, 1.0f), corner, 0.5f);
}

void drawFaderCap (juce::Graphics& g, float w, float h, float value, const ThumbColours& colours)
{
    constexpr float corner = 4.0f;
    const auto width = std::min (w, 35.0f);
    const auto half = width / 4.0f;

    // jlimit below needs its lower limit not to exceed the upper. At w 40 the cap is 35 wide and
    // half is 8.75, so nothing is drawn up to a height of 17.5.
    if (half >= h - half)
        return;

    // The top of the slider is the highest value: at h 100 a value of 0.25 puts the centre at y
    // 75.
    const auto centre = std::trunc (juce::jlimit (half, h - half, (1.0f - value) * h));
    const juce::Rectangle upper ((w - width) / 2.0f, centre - half, width, half);
    const auto lower = upper.translated (0.0f, half);

    g.setGradientFill (Gradient::vertical (colours.light, colours.body, upper));
    g.fillRoundedRectangle (upper, corner);
    g.setGradientFill (Gradient::vertical (colours.body, colours.bottom, lower));
    g.fillRoundedRectangle (lower, corner);
    // This outline straddles the seam between the two halves, with its middle on the centre line.
    g.setColour (colours.body);
    g.drawRoundedRectangle (upper.reduced (3.0f, 0.0f).withY (centre - half / 2.0f), corner, 1.0f);
}
} // namespace

void StyleSheet::drawLinearSlider (juce::Graphics& g, int x, int y, int, int, float, float minSliderPos,
                                   float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // setAlpha repaints only when the alpha changes, so calling it from a paint routine does not
    // keep triggering new paints.
    slider.setAlpha (slider.isEnabled() ? 1.0f : 0.5f);

    // This has to return before getValue(), which is meant for sliders with a single value.
    if (slider.isTwoValue())
    {
        drawTwoValueSlider (g, *this, juce::Point (x, y).toFloat(), minSliderPos, maxSliderPos, slider);
        return;
    }

    // The bar and the thumb share this proportion of the full component length, which keeps them
    // aligned: 0.25 on a width of 200 puts a horizontal thumb at 50.
    const auto value = getProportion (slider, slider.getValue());
    const auto length = static_cast<float> (slider.isVertical() ? slider.getHeight() : slider.getWidth());

    drawValueBar (g, slider, value);
    drawLinearSliderThumb (g, x, y, slider.getWidth(), slider.getHeight(), value * length, minSliderPos, maxSliderPos,
                           style, slider);
}

void StyleSheet::drawLinearSliderThumb (juce::Graphics& g, int, int y, int width, int height, float sliderPos, float,
                                        float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);

    if (style == juce::Slider::LinearBar)
    {
        g.setColour (juce::Colours::white.withAlpha (0.66f));
        g.drawLine (sliderPos, static_cast<float> (y + 2), sliderPos, h - 2.0f);
    }

    // The horizontal thumb follows the pixel position passed in. The fader cap reads the value
    // again, because it needs a proportion that it can flip.
    if (style == juce::Slider::LinearHorizontal)
        drawHorizontalThumb (g, w, h, sliderPos, ThumbColours (slider));
    else
        drawFaderCap (g, w, h, getProportion (slider, slider.getValue()), ThumbColours (slider));
}

void StyleSheet::drawLinearSliderBackground (juce::Graphics& g, int, int, int, int, float, float, float,
                                             juce::Slider::SliderStyle, juce::Slider&)
{
    g.fillAll (juce::Colours::green);
}

void StyleSheet::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float startAngle, float endAngle,
                                   juce::Slider& slider)
{
    constexpr float thickness = 6.0f;
    const auto bounds = slider.getLocalBounds();
    // Half the stroke falls on either side of the path, so this inset keeps the arc inside: 60
    // pixels leave a ring of 54, and the stroke adds 3 at each side.
    const auto ring = bounds.toFloat().reduced (thickness / 2.0f);
    const auto strokeArc = [&] (float proportion, int colourId)
    {
        juce::Path arc;
        arc.addArc (ring.getX(), ring.getY(), ring.getWidth(), ring.getHeight(), startAngle,
                    juce::jmap (proportion, startAngle, endAngle), true);
        g.setColour (slider.findColour (colourId));
        g.strokePath (arc, juce::PathStrokeType (thickness));
    };

    // The value is drawn as text in the middle of the ring, so the slider's own text box is turned
    // off.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The full arc goes first as the track, and the value's arc then covers its beginning.
    strokeArc (1.0f, Palette::backgroundDark);
    strokeArc (getProportion (slider, slider.getValue()), Palette::panelLight);

    g.setColour (slider.findColour (Palette::text).withAlpha (0.6f));
    g.drawText (slider.getName(), bounds.withHeight (bounds.getHeight() / 2), juce::Justification::centred);
    g.setColour (slider.findColour (Palette::text));
    g.drawText (slider.getTextFromValue (slider.getValue()), bounds, juce::Justification::centred);
}
} // namespace spinroll
