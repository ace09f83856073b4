/*
 * Draws a compressor's static curve on two decibel axes, lays the levels that pass through over
 * it, and turns a drag into new settings. The conversions between pixels and decibels share one
 * depth, which is 0 at the loud end and 1 at the quiet end. The curve, the threshold line and the
 * trail's tint depend on them, while the mouse methods bypass them and set the parameters'
 * normalised values directly.
 */
#include "effect_ui/graphs/TransferCurve.h"

#include "effects/dynamics/CompressorProcessor.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using dynamicsScale::getDecibelsAt;
using dynamicsScale::getDepthOf;

constexpr float lineThickness = 1.75f, markerSize = 7.0f, thresholdMargin = 4.0f;

/** A length to divide by, so that a view without size maps everything onto its edge. */
float extentOf (int pixels) noexcept
{
    return (float) std::max (pixels, 1);
}
} // namespace

// The trail's hue turn grows by 0.03 for each 40 pixels between a point and the threshold line, so
// 80 pixels give 0.06. The threshold is read at each call, so the tint follows a drag.
TransferCurve::TransferCurve (CompressorProcessor& compressorToShow)
    : compressor (compressorToShow),
      trail (*this, compressorToShow.getHistory(),
             { .dotAlpha = 0.33f,
               .heatLeftPerPoint = 0.97f,
               .heatHueTurn = 0.2f,
               .getHueTurn = [this] (juce::Point<float> place)
               { return std::abs (place.y - getThresholdY()) / 40.0f * 0.03f; },
               .showsPreviousFrame = true,
               .shrinkQuality = juce::Graphics::highResamplingQuality })
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

float TransferCurve::get_X_for_db (float decibels) const noexcept
{
    // The depth is reversed for x, so that loud inputs lie on the right: a depth of 0.25 in a view
    // 200 wide gives 150.
    return (1.0f - getDepthOf (decibels)) * (float) getWidth();
}

float TransferCurve::get_Y_for_db (float decibels) const noexcept
{
    return getDepthOf (decibels) * (float) getHeight();
}

float TransferCurve::get_dB_for_X (float x) const noexcept
{
    return getDecibelsAt (1.0f - x / extentOf (getWidth()));
}

float TransferCurve::get_dB_for_Y (float y) const noexcept
{
    return getDecibelsAt (y / extentOf (getHeight()));
}

float TransferCurve::getThresholdY() const
{
    return get_Y_for_db (compressor.param (CompressorProcessor::threshold).getParamValue());
}

void TransferCurve::refreshCurve()
{
    // The lone points give the path the view's bounds, and the curve starts at the bottom left.
    const auto [w, h] = getSizeOf (*this);
    curve.clear();
    curve.startNewSubPath (0.0f, 0.0f);
    curve.startNewSubPath (w, h);
    curve.startNewSubPath (0.0f, h);

    for (int x = 0; x < getWidth(); ++x)
    {
        const auto input = get_dB_for_X ((float) x);
        // The compressor takes a linear level and answers with the decibels to take away: 6 for an
        // input of -12 dB puts the output at -18 dB.
        const auto output = input - compressor.getGainTargetFor (juce::Decibels::decibelsToGain (input));
        curve.lineTo ((float) x, get_Y_for_db (output));
    }
}

void TransferCurve::paint (juce::Graphics& g)
{
    if (getLocalBounds().isEmpty())
        return;

    refreshColors();
    refreshCurve();

    g.fillAll (findColour (Palette::backgroundDark).withAlpha (0.66f));
    dynamicsScale::paintUnityGlow (g, *this, 0.15f);

    g.setColour (findColour (Palette::panelLight));
    g.strokePath (curve, juce::PathStrokeType (lineThickness));

    trail.paint (g);

    if (const auto newest = trail.getNewestPoint())
        paintMarker (g, *newest);

    const auto thresholdY = getThresholdY();
    g.setColour (findColour (Palette::panelLight).withAlpha (0.66f));
    g.drawLine (thresholdMargin, thresholdY, (float) getWidth() - thresholdMargin, thresholdY, lineThickness);
}

void TransferCurve::paintMarker (juce::Graphics& g, juce::Point<float> newest) const
{
    // The input's depth on the scale, and where it lies on the line of unity gain: the stem's length is the gain.
    // The louder the input, the further the marker's hue turns.
    const auto inputDepth = 1.0f - newest.x / extentOf (getWidth());
    // In a view of 200 by 200, a newest point at (150, 100) has an input depth of 0.25 and a
    // loudness of 0.75. The stem then runs from 50, on the unity line, down to 100.
    const auto loudness = 1.0f - inputDepth;
    const auto accent = findColour (Palette::accent);
    const auto marker = juce::Rectangle (markerSize, markerSize).withCentre (newest);

    g.setColour (accent.withAlpha (0.5f).withRotatedHue (0.1f * loudness));
    g.fillEllipse (marker);

    g.setColour (accent.withRotatedHue (0.12f * loudness));
    g.drawEllipse (marker, 1.0f);
    g.drawLine (newest.x, inputDepth * (float) getHeight(), newest.x, newest.y, 2.0f);
}

//==============================================================================
void TransferCurve::mouseDown (const juce::MouseEvent& event)
{
    // Both gestures begin first, because mouseDrag() takes its parameters from them. Calling it
    // here makes a press set both values before the pointer moves.
    thresholdGesture.begin (&compressor.param (CompressorProcessor::threshold));
    ratioGesture.begin (&compressor.param (CompressorProcessor::ratio));
    mouseDrag (event);
}

void TransferCurve::mouseDrag (const juce::MouseEvent& event)
{
    // Linear in the threshold's range, so the pointer meets the drawn line only at the ends.
    if (auto* thresholdParam = thresholdGesture.getParam())
        thresholdParam->updateValue (std::clamp (1.0f - event.position.y / extentOf (getHeight()), 0.0f, 1.0f), true);

    // A quarter of the way across gives 0.25, and a pointer dragged out of the view holds the
    // value at 0 or 1.
    if (auto* ratioParam = ratioGesture.getParam())
        ratioParam->updateValue (std::clamp (event.position.x / extentOf (getWidth()), 0.0f, 1.0f), true);
}

void TransferCurve::mouseUp (const juce::MouseEvent&)
{
    thresholdGesture.end();
    ratioGesture.end();
}

TransferCurve* CompressorProcessor::createGraph()
{
    // The caller owns the new view, and has to delete it before this processor, which it refers
    // to.
    return new TransferCurve (*this);
}

} // namespace spinroll
