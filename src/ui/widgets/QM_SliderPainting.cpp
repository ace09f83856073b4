/*
 * Draws the slider in one of six looks, chosen in paint() from the parameter, the style and the
 * shape. Each paint first brings the colours up to date, and refreshShades() derives the three
 * knob shades that the painters read, so it has to run before them. The bars share paintBar(),
 * with the vertical one drawn through a rotated canvas. Knobs, bars and the vertical fader show
 * modulation as a stretch from the set value to the modulated one, left out when the two are
 * equal.
 */
#include "ui/widgets/QM_Slider.h"

#include "core/params/MidiParam.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using Area = juce::Rectangle<float>;
using Gradient = juce::ColourGradient;

constexpr int largestHiddenKnob = 25;
constexpr float valueRing = 0.8f, modulationRing = 0.6f; ///< inner radii, as proportions of the knob's

const juce::Colour recordingColour = juce::Colour (0xffff0000).withAlpha (0.5f);

/** Clockwise from twelve o'clock: the knob sweeps three quarters of a turn. */
float angleOf (float proportion)
{
    // Angles run from 1.25 pi at 0 (lower left) through 2 pi at 0.5 (straight up) to 2.75 pi at 1
    // (lower right), leaving the gap at the bottom.
    return juce::MathConstants<float>::pi * (1.25f + 1.5f * proportion);
}

juce::Path arcBetween (Area area, float from, float to, float innerRadius)
{
    juce::Path arc;
    // Sorting the ends lets callers pass them in either order, as happens when modulation pulls
    // the value down.
    arc.addPieSegment (area, angleOf (std::min (from, to)), angleOf (std::max (from, to)), innerRadius);
    return arc;
}

float withModulation (float proportion, const MidiParam& param)
{
    // Clamping means that upward modulation of a value already at 1 returns 1, so the callers'
    // comparison finds no difference and draws nothing.
    return juce::jlimit (0.0f, 1.0f, proportion + param.getVisualModValue());
}

/** Shades the stretch that modulation adds, fading in from the set value. */
void paintModulationSpan (juce::Graphics& g, Area span, juce::Point<float> from, juce::Point<float> to,
                          juce::Colour colour)
{
    g.setGradientFill (Gradient (colour.withAlpha (0.0f), from, colour, to, false));
    g.fillRect (span);
    g.drawRect (span, 2.0f);
}

void paintBar (juce::Graphics& g, const MidiParam& param, float length, float thickness, juce::Colour back,
               juce::Colour fill)
{
    const Area area (length, thickness);
    const auto value = param.getValue();
    const auto inside = area.reduced (0.5f);
    // The extra pixel keeps the fill clear of the frame, and the floor of 0 covers values too
    // small to spare it. At a length of 200 and a value of 0.5 the bar is 199 * 0.5 - 1 = 98.5
    // wide.
    const auto bar = inside.withWidth (std::max (0.0f, inside.getWidth() * value - 1.0f));

    g.setColour (back);
    g.fillRect (inside);
    g.setColour (fill.withMultipliedBrightness (0.9f));
    g.fillRect (bar);

    if (param.getParam()->isRecording())
    {
        g.setColour (recordingColour);
        g.fillRect (bar);
    }
    else if (const auto modulated = withModulation (value, param); modulated != value)
    {
        // The rectangle accepts its corners in either order while the gradient keeps its
        // direction. At a length of 200, going from 0.6 down to 0.4 covers 80 to 120 and grows
        // stronger towards 80. Both points lie at height 0, so the thickness is set separately.
        const juce::Point from (value * length, 0.0f), to (modulated * length, 0.0f);
        paintModulationSpan (g, Area (from, to).withHeight (thickness), from, to,
                             param.getModColour().withAlpha (0.33f));
    }

    g.setColour (back.withAlpha (0.33f));
    g.drawRect (area, 3.0f);
}
} // namespace

void QM_Slider::paint (juce::Graphics& g)
{
    const auto* param = getMidiParam();

    if (param == nullptr)
    {
        g.fillAll (findColour (Palette::backgroundDark).withAlpha (0.75f));
        return;
    }

    refreshColors();
    // The label is a child and is painted after this, so it picks up the new colours in the same
    // pass.
    copyAllExplicitColoursTo (label);

    const auto width = getWidth(), height = getHeight();

    if (width < 5 || height < 5)
        return;

    refreshShades (*param);

    const auto isSwitch = isButtonMode();
    // The range may have changed since refreshLabel() last ran, turning the parameter into a
    // switch or back, so visibility is settled again here.
    label.setVisible (labelVisible && ! isSwitch);

    // A switch wins over style and shape, and a linear style over shape. With the rotary style,
    // 100 by 40 is a bar and 60 by 50 a knob, and forceRotary makes both knobs. A square fader is
    // drawn as a vertical one.
    if (isSwitch)
        paint_button (g, *param);
    else if (! hasRotaryStyle() && width > height)
        paintHorizontalFader (g, *param);
    else if (! hasRotaryStyle())
        paintVerticalFader (g, *param);
    else if (! forceRotary && width >= 2 * height)
        paint_bar_horizontal (g, *param);
    else if (! forceRotary && height > 2 * width)
        paint_bar_vertical (g, *param);
    else
        paint_rotary (g, *param);
}

void QM_Slider::refreshShades (const MidiParam& param)
{
    const auto& value = *param.getParam();
    // Fixing the brightness puts every parameter colour on the same level before the shades below
    // are derived from it.
    auto base = (value.hasColor() ? value.getColor() : findColour (Palette::panelLight)).withBrightness (0.75f);

    if (! isEnabled())
        base = base.withMultipliedSaturation (0.5f);

    // The artwork takes the colour before hovering and learning shade it, so that neither has it parsed again.
    face.setTint (base, findColour (Palette::background).withBrightness (1.0f));

    const auto hoverGain = isMouseOverOrDragging() && isEnabled() ? 1.3f : 1.0f;
    // While the parameter is learning, 30 percent of this is mixed in: orange if it already has a
    // MIDI mapping, green if not. Otherwise the share is 0 and the colour has no effect.
    const auto learnColour = param.isMappedToMidi() ? juce::Colours::orange : juce::Colours::green;
    const auto shade = [&] (float brightness)
    {
        // Hovering multiplies the requested brightness: the half shade of a base at 0.75 goes from
        // 0.375 to 0.4875.
        return base.withMultipliedBrightness (brightness * hoverGain)
            .interpolatedWith (learnColour, param.isMidiLearnEnabled() ? 0.3f : 0.0f);
    };

    knobColour = shade (1.0f);
    knobColourDark = shade (0.5f);
    knobColourDarker = shade (0.25f);
}

void QM_Slider::paint_rotary (juce::Graphics& g, const MidiParam& param)
{
    // At 25 pixels or less in either direction nothing is drawn. A value that is not a number has
    // no angle, so it is caught here before any path is built from it.
    if (getWidth() <= largestHiddenKnob || getHeight() <= largestHiddenKnob || std::isnan (param.getValue()))
        return;

    // Leaves 13 pixels of height and 8 of width around the knob. A slider of 60 by 70 gets the
    // smaller of 57 and 52, so a square of 52 that starts at x = 4.
    const auto size = static_cast<float> (std::min (getHeight() - 13, getWidth() - 8));
    const Area area (static_cast<float> (getLocalBounds().getCentreX()) - size / 2.0f, 4.0f, size, size);

    paintValueTrack (g, param, area);
    // The body is inset by an eighth on each side, 6.5 of 52 pixels, so the track stays visible as
    // a ring around it.
    face.drawBody (g, area.reduced (size / 8.0f), angleOf (param.getValue()), *this);
}

void QM_Slider::paintValueTrack (juce::Graphics& g, const MidiParam& param, Area area)
{
    const auto value = param.getValue();
    // The clip set below must not outlast this method, or the knob's body, drawn next, would be
    // cut to the shape of the track.
    const juce::Graphics::ScopedSaveState state (g);

    g.reduceClipRegion (face.getTrack (area));
    g.fillAll (findColour (Palette::backgroundDark));

    // The arc brightens as the value rises, from 0.35 at the bottom to 1 at the top; at 0.5 it is
    // 0.675.
    g.setColour (param.getParam()->isRecording() ? recordingColour : knobColour.withBrightness (0.35f + 0.65f * value));
    g.fillPath (arcBetween (area, 0.0f, value, valueRing));

    // The yellow arc appears only when the current range differs from the widest one, and marks
    // the part still in use.
    if (const auto current = param.getCurrentRange().getRange(); current != param.getMaxRange().getRange())
    {
        g.setColour (juce::Colours::yellow.withAlpha (0.3f));
        g.fillPath (arcBetween (area, param.convertTo0to1 (current.getStart()), param.convertTo0to1 (current.getEnd()),
                                valueRing));
    }

    if (const auto modulated = withModulation (value, param); modulated != value)
    {
        const auto arc = arcBetween (area, value, modulated, modulationRing);
        g.setColour (param.getModColour().withAlpha (0.5f));
        g.fillPath (arc);
        g.setColour (param.getModColour().withAlpha (1.0f));
        g.strokePath (arc, juce::PathStrokeType (1.0f));
    }
}

void QM_Slider::paintHorizontalFader (juce::Graphics& g, const MidiParam& param)
{
    constexpr float corner = 5.0f, trackHeight = 10.0f, thumbWidth = 12.0f;
    const auto [w, h] = getSizeOf (*this);
    const auto dark = findColour (Palette::backgroundDark), body = findColour (Palette::background),
               light = findColour (Palette::panelLight);
    const Area track (2.0f, std::floor (h / 2.0f) - trackHeight / 2.0f, w - 4.0f, trackHeight);

    g.setColour (dark.withAlpha (0.75f));
    g.fillRoundedRectangle (track, corner);
    g.setGradientFill (Gradient::vertical (body, findColour (Palette::panel), track));
    g.drawRoundedRectangle (track, corner, 1.0f);

    // The thumb is centred on the value, then held inside the slider. At a width of 200, a value
    // of 0 would give -6 and becomes 0, and a value of 1 would give 194 and becomes 188.
    const auto left =
        std::max (0.0f, std::min (param.getParam()->getNormalisedValue() * w - thumbWidth / 2.0f, w - thumbWidth));
    const Area thumb (left, 1.0f, thumbWidth, h - 2.0f);

    g.setColour (body);
    g.fillRoundedRectangle (thumb, corner);
    g.setGradientFill (Gradient::vertical (light, dark, track));
    g.drawRoundedRectangle (thumb, corner, 1.0f);
    // The inner outline runs the same colours the other way round, which gives the thumb a
    // bevelled edge.
    g.setGradientFill (Gradient::vertical (dark, light, track));
    g.drawRoundedRectangle (thumb.reduced (1.0f), corner - 1.0f, 1.0f);
}

void QM_Slider::paintVerticalFader (juce::Graphics& g, const MidiParam& param)
{
    constexpr float trackWidth = 6.0f;
    const auto [w, h] = getSizeOf (*this);
    const auto labelHeight = static_cast<float> (label.getHeight());
    // The track starts below the label: with a label of 15 and a height of 120 it runs from 17 to
    // 118.
    const Area track ((w - trackWidth) / 2.0f, labelHeight + 2.0f, trackWidth, h - 4.0f - labelHeight);

    if (h < 28.0f || track.getHeight() < 20.0f)
        return;

    const auto dark = findColour (Palette::backgroundDark);
    // Brightness wraps round past 1 instead of stopping there, so a background at 0.7 raised by
    // 0.5 turns dark, at 0.2, and the outline still stands out.
    const auto lifted = [dark] (float amount)
    { return dark.withBrightness (std::fmod (dark.getBrightness() + amount, 1.0f)); };
    g.setColour (dark.withAlpha (0.66f));
    g.fillRoundedRectangle (track, trackWidth / 2.0f);
    g.setGradientFill (Gradient::vertical (lifted (0.3f), lifted (0.5f), track));
    g.drawRoundedRectangle (track, trackWidth / 2.0f, 1.3f);

    const auto value = param.getParam()->getNormalisedValue();
    const auto yOf = [track] (float proportion) { return track.getBottom() - proportion * track.getHeight(); };
    const auto thumbHeight = static_cast<float> (std::max (getHeight() / 20, 10));
    const auto halfThumb = std::floor (thumbHeight / 2.0f);
    // Keeps the whole thumb between the label and the bottom edge. At a height of 120 with a label
    // of 15, the thumb is 10 high and its centre stays within 21 to 114, although the track itself
    // ends at 118.
    const auto centre = juce::jlimit (labelHeight + 1.0f + halfThumb, h - 1.0f - halfThumb, yOf (value));
    // The cap's corner is a third of the slider's height, which rounds the thumb's ends fully.
    const auto capCorner = static_cast<float> (getHeight() / 3);

    if (const auto modulated = withModulation (value, param); modulated != value)
    {
        // Starts at the thumb's limited centre, not at the raw value, so that the shading meets
        // the thumb at the ends of the track.
        const juce::Point from (track.getX() + 1.0f, centre), to (from.x, yOf (modulated));
        paintModulationSpan (g, Area (from, to).withWidth (trackWidth - 2.0f), from, to,
                             param.getModColour().withAlpha (0.5f));
    }

    const Area thumb (0.0f, centre - halfThumb, w - 2.0f, thumbHeight);
    auto shading = Gradient::vertical (knobColourDarker.withAlpha (0.9f), centre + 0.1f * thumbHeight,
                                       findColour (Palette::background).withAlpha (0.6f), centre + 0.8f * thumbHeight);
    g.setGradientFill (shading);
    g.fillRoundedRectangle (thumb, capCorner);

    // Reuses the fill's gradient for the outline with only its first colour swapped for a lighter
    // one, so this must follow the fill.
    shading.setColour (0, findColour (Palette::panelLight).withMultipliedBrightness (1.25f));
    g.setGradientFill (shading);
    g.drawRoundedRectangle (thumb, capCorner, 1.25f);
}

void QM_Slider::paint_bar_horizontal (juce::Graphics& g, const MidiParam& param)
{
    const auto [w, h] = getSizeOf (*this);
    paintBar (g, param, w, h, findColour (Palette::backgroundDark), knobColourDark);
}

void QM_Slider::paint_bar_vertical (juce::Graphics& g, const MidiParam& param)
{
    const auto [w, h] = getSizeOf (*this);
    const juce::Graphics::ScopedSaveState state (g);
    // Sends a point (x, y) to (y, h - x), so the bar's start lands at the bottom and its end at
    // the top. That is why paintBar() is given the height as its length and the width as its
    // thickness.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi).translated (0.0f, h));
    paintBar (g, param, h, w, findColour (Palette::backgroundDark), knobColourDark);
}

void QM_Slider::paint_button (juce::Graphics& g, const MidiParam& param)
{
    auto area = getLocalBounds();

    // The slider's label is hidden for a switch, so the name is drawn here, in 10 pixels of a
    // 12-pixel strip that leaves a small gap above the icon. Lower switches give all their space
    // to the icon.
    if (getHeight() >= 25)
    {
        g.setFont (10.0f);
        g.setColour (findColour (Palette::text).withMultipliedAlpha (0.7f));
        g.drawText (getName(), area.removeFromTop (12).withHeight (10), juce::Justification::centred);
    }

    const auto icon = param.getValue() == 1.0f ? param.getParam()->getOnIcon() : param.getParam()->getIcon();
    // Icons are shrunk to fit but not enlarged, so a small one keeps its size in the centre of a
    // large switch.
    drawIconWithin (g, *icon, area.reduced (2).toFloat(),
                    juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}
} // namespace spinroll
