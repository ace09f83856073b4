/*
 * Paints a deck's waveform for one measure behind slice lines and a moving position marker.
 * Painting also drives the capture: paint() first asks for a new picture, which is kept in levels
 * until the measure changes, then draws from that copy.
 */
#include "turntable/views/LoopWaveform.h"

#include "turntable/Turntable.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
void LoopWaveform::captureNewMeasure()
{
    const auto& transport = deck.shared->getTransport();
    // Without a time signature there is no measure to count, and the picture is taken once.
    const auto beats = transport.getSignatureNumerator();
    // With 4 beats, position 17.5 gives measure 4. The -1 differs from the initial 0, so the first
    // paint takes a picture.
    const auto measure = beats > 0 ? (int) (transport.getPpqPosition() / beats) : -1;

    // A roll leaves lastMeasure alone, so a measure that began meanwhile is captured at the first
    // paint after it.
    if (measure == lastMeasure || deck.param (DeckParam::sliceTrigger).isOn())
        return;

    lastMeasure = measure;
    const auto overview = deck.updateArray (2 * getWidth(), 2.0f);
    levels.assign (overview.begin(), overview.end());
}

// Draws the second half of levels and its mirror image. Columns past the end count as 0: 600
// levels taken at a width of 300 fill 200 columns of a width of 400, and the rest is flat.
juce::Path LoopWaveform::buildOutline() const
{
    const auto width = (size_t) getWidth();
    const auto halfHeight = (float) getHeight() / 2.0f;
    juce::Path side;
    side.startNewSubPath (0.0f, 0.0f);

    for (size_t i = 0; i < width; ++i)
        side.lineTo ((float) i, width + i < levels.size() ? halfHeight * levels[width + i] : 0.0f);

    side.lineTo ((float) width, 0.0f);

    auto outline = side;
    outline.addPath (side, juce::AffineTransform::verticalFlip (0.0f));

    // Stretching makes the loudest peak fill the height, so the picture shows shape and not
    // absolute level. A nearly flat outline is only moved to the middle, as it has no height to
    // scale.
    if (outline.getBounds().getHeight() > 0.01f)
        outline.scaleToFit (0.0f, 10.0f, (float) width, (float) getHeight() - 20.0f, false);
    else
        outline.applyTransform (juce::AffineTransform::translation (0.0f, halfHeight));

    return outline;
}

void LoopWaveform::paint (juce::Graphics& g)
{
    captureNewMeasure();
    refreshColors();
    g.fillAll (findColour (Palette::background));
    g.setColour (findColour (Palette::panel));

    for (int slice = 1; slice < DeckParam::numSlices; ++slice)
        g.drawVerticalLine (slice * getWidth() / DeckParam::numSlices, 5.0f, (float) getHeight() - 5.0f);

    if ((int) levels.size() < getWidth())
        return;

    const auto outline = buildOutline();
    g.fillPath (outline);
    g.setColour (findColour (Palette::panelLight));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    g.setColour (findColour (Palette::accent));
    g.drawVerticalLine ((int) (deck.getMeasurePosition() * (float) getWidth()), 4.0f, (float) getHeight() - 4.0f);
    paintFocusOutline (g, *this);
}
} // namespace spinroll
