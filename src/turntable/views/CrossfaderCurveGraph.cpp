/*
 * Draws the two decks' crossfade curves with a glowing marker at the fader's position, and turns
 * mouse drags into curve and offset values. Nothing drawn is cached: paint() reads the parameters
 * afresh. A redraw is prompted by a change message, by a drag, or by the poll that compares the
 * values from describeFrame().
 */
#include "turntable/views/CrossfaderCurveGraph.h"

#include "turntable/CrossfaderShape.h"
#include "turntable/TurntableManager.h"
#include "ui/style/Palette.h"

namespace spinroll
{
CrossfaderCurveGraph::CrossfaderCurveGraph (MidiParam& crossfadeParam, MidiParam& curveParam, MidiParam& offsetParam)
    : crossfade (crossfadeParam), curve (curveParam), offset (offsetParam)
{
    for (auto* param : { &crossfade, &curve, &offset })
        param->addChangeListener (this);

    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

CrossfaderCurveGraph::CrossfaderCurveGraph (TurntableManager& manager)
    : CrossfaderCurveGraph (manager.getCrossfade(), manager.getCrossfadeCurve(), manager.getCrossfadeOffset())
{
}

CrossfaderCurveGraph::~CrossfaderCurveGraph()
{
    for (auto* param : { &crossfade, &curve, &offset })
        param->removeChangeListener (this);
}

void CrossfaderCurveGraph::describeFrame (RepaintTimer::FrameContent& frame) const
{
    // Whatever paint() takes from the parameters belongs in this list, or a change that sends no
    // message would stay undrawn. The bool needs its cast because braces refuse to narrow it to a
    // floating-point value.
    frame.insert (frame.end(), { (double) crossfade.isOrientationInverted(), getMarkedPosition(), curve.getParamValue(),
                                 offset.getParamValue() });
}

// Mirrors the value when the fader is inverted: 0.25 is marked at 0.75.
float CrossfaderCurveGraph::getMarkedPosition() const
{
    // The host-side value alone: the slider beside the graph shows the modulation's span.
    return crossfade.isOrientationInverted() ? 1.0f - crossfade.getValue() : crossfade.getValue();
}

void CrossfaderCurveGraph::paint (juce::Graphics& g)
{
    refreshColors();

    if (getWidth() <= 0)
        return;

    const auto accent = findColour (Palette::accent).withMultipliedSaturation (1.7f);
    // Inversion swaps the two hue turns, so the decks trade colours.
    const auto hueTurn = crossfade.isOrientationInverted() ? -0.3f : 0.3f;
    paintCurve (g, 0, accent.withRotatedHue (hueTurn));
    paintCurve (g, 1, accent.withRotatedHue (-hueTurn));
    paintPosition (g);
}

// The line falls as the cut grows: at a height of 100, a cut of 0.25 lies at y = 26. The area
// filled beneath it thus stands for what is left of the deck. The caller has ruled out a width of
// 0, by which x is divided.
void CrossfaderCurveGraph::paintCurve (juce::Graphics& g, int deckIndex, juce::Colour colour) const
{
    const CrossfaderShape shape { curve.getParamValue(), offset.getParamValue() };
    const auto width = (float) getWidth(), height = (float) getHeight();
    juce::Path path;
    path.startNewSubPath (0.0f, deckIndex == 0 ? 0.0f : height);

    // At an offset of 1 the picture is flat to the end, where the gain itself cuts the far deck.
    const auto cutAt = [&] (float position)
    { return shape.offset >= 1.0f ? 0.0f : shape.getCut (deckIndex, position); };

    for (int x = 0; x <= getWidth(); x += 2)
        path.lineTo ((float) x, cutAt ((float) x / width) * height + 1.0f);

    // Stroked before the bottom corners join the path, so the outline does not run round the
    // filled area.
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.0f));

    path.lineTo (width, height);
    path.lineTo (0.0f, height);
    g.setColour (colour.withMultipliedAlpha (0.2f));
    g.fillPath (path);
}

void CrossfaderCurveGraph::paintPosition (juce::Graphics& g) const
{
    constexpr float glowWidth = 0.1f;
    const auto position = getMarkedPosition();
    const auto colour = findColour (Palette::highlight);
    const auto clear = colour.withAlpha (0.0f);

    auto glow = juce::ColourGradient::horizontal (clear, clear, getLocalBounds());
    // The limits keep the stops between the gradient's two clear ends. At position 0 the peak
    // therefore sits at 0.01 of the width, and the stop before it lands there too.
    const auto addStop = [&] (float at, juce::Colour stop) { glow.addColour (juce::jlimit (0.01f, 0.99f, at), stop); };
    addStop (position - glowWidth, clear);
    addStop (position, colour.withAlpha (0.6f));
    addStop (position + glowWidth, clear);
    g.setGradientFill (glow);
    g.fillAll();
}

// Values follow the distance from the drag's start, whatever the direction or the former setting.
// 150 pixels vertically give a curve of 3, and 20 give 0.4, raised to 1. Below 20 the curve stays
// as it was, but the offset has no such dead zone: 10 pixels sideways already set 0.02.
void CrossfaderCurveGraph::mouseDrag (const juce::MouseEvent& event)
{
    constexpr float deadPixels = 20.0f, pixelsPerCurveStep = 50.0f, pixelsForFullOffset = 500.0f;
    const auto dx = std::abs ((float) event.getDistanceFromDragStartX());
    const auto dy = std::abs ((float) event.getDistanceFromDragStartY());

    if (dy >= deadPixels)
        curve.setParamValue (juce::jlimit (1.0f, 6.0f, dy / pixelsPerCurveStep));

    offset.setParamValue (std::min (dx / pixelsForFullOffset, 1.0f));
    repaint();
}
} // namespace spinroll
