/*
 * Draws the compressor's part of a level history and lets the user drag the threshold line in it.
 * The area above the separator shows gain change and the area below shows level, each with its own
 * mapping from decibels to rows. The threshold parameter drives the level line, the gradients and
 * the depth of the gain scale, so moving it redraws all of them differently. Mouse events that do
 * not concern the threshold line go on to LevelHistoryView.
 */
#include "effect_ui/graphs/CompHistGraph.h"

#include "effects/dynamics/CompressorProcessor.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using Mode = CompressorProcessor::CompressorMode;

// The reach is in pixels to either side of the threshold line, and the step is the distance in
// pixels between the background's colour stops.
constexpr float lineReach = 10.0f, shallowestGainDb = -3.0f, bandStep = 5.0f;

bool isUpward (Mode mode)
{
    return mode == Mode::compressUp || mode == Mode::expandUp;
}

/** True where the mode leaves the level alone: below the threshold for the downward modes, above it for the others. */
bool isUntouched (Mode mode, float decibels, float thresholdDb)
{
    return isUpward (mode) ? decibels > thresholdDb : decibels < thresholdDb;
}

// -20 dB gives 0.1, and -100 dB or less gives exactly 0.
float levelOf (float decibels)
{
    return decibels > -100.0f ? juce::Decibels::decibelsToGain (decibels) : 0.0f;
}
} // namespace

CompHistGraph::CompHistGraph (CompressorProcessor& compressorToShow)
    : LevelHistoryView (compressorToShow, compressorToShow.getHistory(),
                        { .defaultSeparator = 0.33f,
                          .fewestPointsPerScroll = 4,
                          .ratePerDraggedPixel = 200.0f,
                          .readoutNeedsPointer = false,
                          .brightGainDot = true }),
      compressor (compressorToShow)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    installEdgeFade();
}

float CompHistGraph::getThresholdDb() const
{
    return compressor.param (CompressorProcessor::threshold).getParamValue();
}

float CompHistGraph::get_Y_for_dB (float decibels) const
{
    return getLevelTop() + getLevelSpan() * dynamicsScale::getDepthOf (decibels);
}

// Turns a row back into decibels, the inverse of get_Y_for_dB() to within a pixel. Rows outside
// the level area count as its nearest edge, so a drag beyond it stops at the end of the scale.
float CompHistGraph::get_dB_for_Y (int y) const
{
    const auto top = getLevelTop(), span = getLevelSpan();

    // Without any height there is no row to read, and the division below would fail.
    if (span <= 0.0f)
        return 0.0f;

    const auto row = (float) (int) std::clamp ((float) y, top, top + span);
    return dynamicsScale::getDecibelsAt ((row - top) / span);
}

// Places a gain change above the separator, on a scale that reaches to one and a half times the
// threshold. With the threshold at -20 dB it ends at -30 dB; the power of two thirds gives small
// changes more room, so about -10.6 dB already sits half way down. With the separator at 140 that
// is row 64, and -30 dB is row 124.
float CompHistGraph::get_Y_for_GR (float decibels) const
{
    // Goes to at least -3 dB, so that a threshold of 0 dB does not lead to a division by zero.
    const auto deepest = std::min (1.5f * getThresholdDb(), shallowestGainDb);
    const auto depth = std::pow (std::clamp (decibels, deepest, 0.0f) / deepest, 2.0f / 3.0f);
    const auto y = std::min (4.0f + (getSeparatorY() - 20.0f) * depth, getSeparatorY());
    return std::max (y, 0.0f);
}

float CompHistGraph::getThresholdY() const
{
    return get_Y_for_dB (getThresholdDb());
}

//==============================================================================
CompHistGraph::CurveFills CompHistGraph::getCurveFills() const
{
    const auto h = (float) std::max (getHeight(), 1);
    // Kept between 0.1 and 0.9 so that the stops 0.03 to either side stay inside the gradient and
    // in rising order.
    const auto t = (double) std::clamp (getThresholdY() / h, 0.1f, 0.9f);
    const std::array aroundThreshold { t - 0.03, t, t + 0.03 };

    const auto dark = findColour (Palette::backgroundDark);
    const auto input = findColour (Palette::panel).withRotatedHue (-0.07f).withMultipliedSaturation (0.8f);
    const auto output = findColour (Palette::panelLight).withRotatedHue (0.02f).withAlpha (1.0f);
    const auto inputAt = [&] (float brightness) { return input.withMultipliedBrightness (brightness); };

    // Upward modes get a pale, translucent fill that fades out completely; the others start from
    // the opaque output colour and end in a half transparent dark.
    const auto outputArea =
        isUpward (compressor.getMode())
            ? makeGradient ({ output.interpolatedWith (juce::Colours::white, 0.75f).withAlpha (0.6f),
                              output.withMultipliedBrightness (1.1f).withAlpha (0.5f),
                              output.withMultipliedBrightness (0.9f).withAlpha (0.3f),
                              findColour (Palette::panel).withAlpha (0.4f), dark.withAlpha (0.0f) },
                            aroundThreshold)
            : makeGradient ({ output.withRotatedHue (-0.02f),
                              output.withRotatedHue (-0.02f).withMultipliedBrightness (1.2f), output,
                              output.withRotatedHue (0.07f).withMultipliedBrightness (0.33f).withAlpha (0.5f),
                              dark.withAlpha (0.5f) },
                            aroundThreshold);

    return {
        .inputArea = makeGradient (
            { inputAt (0.4f), inputAt (0.3f), inputAt (0.1f), inputAt (0.0f), dark.withAlpha (0.0f) }, aroundThreshold),
        .inputLine = makeGradient ({ inputAt (0.5f), inputAt (0.9f), inputAt (1.2f), inputAt (1.0f), inputAt (0.0f) },
                                   aroundThreshold),
        .outputArea = outputArea,
        .outputLine = makeGradient ({ output.withBrightness (0.8f).withRotatedHue (0.07f),
                                      output.withBrightness (0.8f).withRotatedHue (0.03f), output.withBrightness (1.0f),
                                      output.withBrightness (0.5f).withRotatedHue (-0.1f), dark.withAlpha (0.0f) },
                                    aroundThreshold),
        .gainLine = makeGainGradient (findColour (Palette::accent))
    };
}

void CompHistGraph::paintBackground (juce::Graphics& g)
{
    // The band glows where the compressor acts, the more the nearer its gain change is to that at the threshold.
    const auto mode = compressor.getMode();
    const auto thresholdDb = getThresholdDb();
    const auto atThreshold = std::clamp (std::abs (compressor.getGainTargetFor (levelOf (thresholdDb))), 1.0f, 6.0f);
    // Takes the gain target at the far end of the range in which the mode acts: -60 dB for the
    // upward modes and 0 dB for the others.
    const auto reference = compressor.getGainTargetFor (isUpward (mode) ? 0.001f : 1.0f);
    const auto deepest = std::clamp (std::abs (reference), 1.0f, 60.0f);
    const auto top = getSeparatorY(), h = (float) getHeight();

    // No level area is left below the separator, and its height is a divisor further down.
    if (h <= top)
        return;

    const auto accent = findColour (Palette::accent);
    const auto dark = findColour (Palette::backgroundDark).withAlpha (0.0f);
    auto gradient = juce::ColourGradient::vertical (dark, top, dark, h);

    for (auto y = top; y < h; y += bandStep)
    {
        const auto decibels = get_dB_for_Y ((int) y);
        const auto gain = compressor.getGainTargetFor (levelOf (decibels));
        // A threshold of 0 dB is replaced by a tiny value to avoid dividing by zero.
        const auto ofThreshold = std::min (std::abs (gain / (thresholdDb != 0.0f ? thresholdDb : 0.001f)), 1.0f);
        const auto ofDeepest = std::min (std::abs (gain / deepest), 1.0f);
        const auto nearThreshold = 1.0f - std::min (std::abs (gain - atThreshold) / atThreshold, 1.0f);

        // Where the mode acts, the glow weakens as the gain change grows. With the threshold at
        // -20 dB, a deepest change of 15 dB and a gain of -6 dB, the factors are 0.6 and 0.4, so
        // the alpha is scaled by 0.24. It is gone once the gain reaches half the threshold.
        const auto colour =
            isUntouched (mode, decibels, thresholdDb)
                ? accent.withRotatedHue (-0.2f * ofDeepest)
                      .withMultipliedAlpha (nearThreshold)
                      .withMultipliedBrightness (0.8f)
                : accent.withRotatedHue (-0.5f * ofThreshold)
                      .withMultipliedAlpha ((1.0f - ofDeepest) * (1.0f - std::min (2.0f * ofThreshold, 1.0f)));

        // The limits keep these stops off the two ends, which stay transparent.
        gradient.addColour (std::clamp ((double) ((y - top) / (h - top)), 0.01, 0.99), colour);
    }

    g.setGradientFill (gradient);
    g.fillAll();
}

void CompHistGraph::paintGainScale (juce::Graphics& g)
{
    // Thresholds of -20, 0 and -50 dB give 30, 6 and 60 dB.
    const auto deepestShown = std::clamp (-1.5f * getThresholdDb(), 6.0f, 60.0f);

    for (const auto& line : dynamicsScale::gridLines)
    {
        // Stopping here relies on the grid lines being listed from the smallest reduction to the
        // largest.
        if (line.decibelsDown > deepestShown)
            break;

        g.setColour (findColour (Palette::panelLight).withAlpha (line.alpha));
        dynamicsScale::paintGridLine (g, *this, get_Y_for_GR (-line.decibelsDown));
    }

    g.setColour (findColour (Palette::accent).withMultipliedBrightness (1.2f));
    // Starts far above the view so that the first label is not held back. After that a label is
    // painted only if it clears the last painted one by the spacing.
    auto lastY = std::numeric_limits<float>::lowest();

    for (const auto level : dynamicsScale::labelledLevels)
        if (level > 0 && (float) level < deepestShown)
            if (const auto y = get_Y_for_GR ((float) -level); y > lastY + labelSpacing)
                paintScaleLabel (g, juce::String (level), lastY = y);

    const auto thresholdY = getThresholdY();
    g.setColour (findColour (Palette::text).withAlpha (0.66f));
    dynamicsScale::paintGridLine (g, *this, thresholdY);

    // The readout shows while the button is held anywhere on the view, not just during a threshold
    // drag.
    if (isMouseButtonDown())
    {
        g.setColour (findColour (Palette::text));
        g.drawText (juce::String (getThresholdDb()), juce::Rectangle (0.0f, thresholdY, 20.0f, 20.0f),
                    juce::Justification::centred, false);
    }
}

//==============================================================================
bool CompHistGraph::isOnThresholdLine (juce::Point<float> position) const
{
    return std::abs (position.y - getThresholdY()) <= lineReach;
}

void CompHistGraph::mouseMove (const juce::MouseEvent& event)
{
    // The base goes first, so that near the line the resize cursor set below is the one that
    // stays.
    LevelHistoryView::mouseMove (event);

    if (isOnThresholdLine (event.position))
        setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
}

// A press near the line starts a threshold drag and is not passed to the base. The parameter held
// by thresholdDrag then tells mouseDrag() which of the two is under way.
void CompHistGraph::mouseDown (const juce::MouseEvent& event)
{
    if (isOnThresholdLine (event.position))
        thresholdDrag.begin (&compressor.param (CompressorProcessor::threshold));
    else
        LevelHistoryView::mouseDown (event);
}

void CompHistGraph::mouseDrag (const juce::MouseEvent& event)
{
    // The threshold follows the pointer's row itself, so it jumps to the pointer if the press was
    // a few pixels off the line.
    if (auto* thresholdParam = thresholdDrag.getParam())
        thresholdParam->setParamValue (get_dB_for_Y (event.getPosition().y));
    else
        LevelHistoryView::mouseDrag (event);
}

void CompHistGraph::mouseUp (const juce::MouseEvent& event)
{
    // Ends the drag before the base sees the release. The base is told of each release, also after
    // a press that it was not given.
    thresholdDrag.end();
    LevelHistoryView::mouseUp (event);
}
} // namespace spinroll
