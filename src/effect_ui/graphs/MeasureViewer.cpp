/*
 * Draws a bar's loudness piece by piece into an off-screen image and lets the mouse steer the
 * grain. The timer compares the processor's write position with lastDrawnPosition, draws the new
 * columns and asks for a repaint; paint then stretches the image into two mirrored halves and lays
 * the marks over them. lastDrawnPosition and lastPoint carry the drawing from one tick to the
 * next. The mouse handlers work apart from this: a press opens two gestures, placeGrain writes
 * through them, and the release closes them.
 */
#include "effect_ui/graphs/MeasureViewer.h"

#include "effects/time/BarRepeater.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int tickMs = 50;
constexpr juce::Point<int> firstImageSize { 300, 50 };

/** The image keeps half as many rows again as the view has pixels, for one half of the mirror. */
constexpr float imageOversize = 1.5f;

const juce::Colour headColour { 0xffffd700 };
const juce::Colour grainColour { 0xffe0ffff };
const juce::Colour windowGridColour { 0xff808080 };
const juce::Colour grainGridColour { 0xff87ceeb };
constexpr float heldGrainAlpha = 0.7f;
constexpr float idleGrainAlpha = 0.3f;

/** A grid row of rectangles, one per step, unless the steps are too narrow to tell apart. */
void paintGridRow (juce::Graphics& g, float step, float width, float y, float height)
{
    // This check also keeps the loop finite, since a step of 0 would never reach the width. With a
    // step of 20 the rectangles start at 1, 21 and 41 and are 18 wide, which leaves a gap of 2
    // between them.
    if (step <= 4.0f)
        return;

    for (int k = 0; static_cast<float> (k) * step < width; ++k)
        g.fillRect (static_cast<float> (k) * step + 1.0f, y, step - 2.0f, height);
}

MidiParam* findParam (BarRepeater& processor, int index)
{
    // An index outside the processor's parameter list gives null, so the members set from this can
    // be null and are tested before they are written to.
    return juce::isPositiveAndBelow (index, processor.getParams().size()) ? &processor.param (index) : nullptr;
}
} // namespace

BarMeasureView::BarMeasureView (BarRepeater& repeater, Behaviour viewBehaviour)
    : processor (repeater),
      behaviour (viewBehaviour),
      positionParam (findParam (repeater, BarRepeater::position)),
      sizeParam (findParam (repeater, BarRepeater::grainSize)),
      enabledAlias (findParam (repeater, BarRepeater::engaged)),
      envelopeImage (makeImage (firstImageSize.x, firstImageSize.y))
{
    processor.addChangeListener (this);
    startTimer (tickMs);
}

BarMeasureView::~BarMeasureView()
{
    // The broadcaster keeps a plain pointer to its listener, so the view must leave the list
    // before it goes.
    processor.removeChangeListener (this);
    stopTimer();
}

juce::Image BarMeasureView::makeImage (int width, int height) const
{
    // The image is created without clearing, so its pixels are undefined until the fill below.
    juce::Image image (juce::Image::ARGB, width, height, false);
    image.clear (image.getBounds(), findColour (Palette::backgroundDark));
    return image;
}

void BarMeasureView::restartEnvelope() noexcept
{
    // Only x goes back to the left edge. The height stays, so a new pass starts at the level where
    // the last one ended.
    lastDrawnPosition = 0;
    lastPoint.x = 0.0f;
}

//==============================================================================
void BarMeasureView::timerCallback()
{
    const int writePosition = processor.getBarWritePosition();

    if (writePosition == lastDrawnPosition)
        return;

    const int barLength = processor.getBarRecording().getLength();
    // Whole samples per column: a bar of 96000 samples over the first image, 300 wide, gives 320.
    // An invalid image gives 0 instead of a division by its zero width.
    const int samplesPerColumn = envelopeImage.isValid() ? barLength / envelopeImage.getWidth() : 0;

    // Before the first preparation, or with too few samples for a column each, there is nothing to draw.
    if (samplesPerColumn < 1)
        return;

    // A faster tempo can leave the drawing beyond the end of a shorter bar.
    if (lastDrawnPosition >= barLength)
        restartEnvelope();

    // A write position behind the drawn one means that recording has wrapped. This tick then
    // finishes the old bar, and the next one starts from column 0: with 95000 drawn, a write
    // position of 500 and a bar of 96000, end is 96000.
    const int end = lastDrawnPosition > writePosition ? barLength : writePosition;
    const int firstColumn = lastDrawnPosition / samplesPerColumn;
    const int lastColumn = end / samplesPerColumn;

    if (lastColumn > firstColumn)
    {
        // The last column may be only partly recorded, so the next tick starts with it again. At
        // 320 samples a column, a position of 1000 ends in column 3, which covers 960 to 1279, and
        // the next tick's first column is 1000 / 320 = 3.
        drawColumns (firstColumn, lastColumn, samplesPerColumn, barLength);
        lastDrawnPosition = end;
    }

    if (lastDrawnPosition == barLength || lastColumn == firstColumn)
        restartEnvelope();

    repaint();
}

float BarMeasureView::getColumnLevel (int column, int samplesPerColumn, int barLength) const
{
    const auto& recording = processor.getBarRecording();
    const int start = column * samplesPerColumn;
    // The end of the bar can cut a column short or leave it empty. In a bar of 96000 samples at
    // 320 a column, column 300 starts at 96000 and has length 0, so its level is 0.
    const int length = std::min (samplesPerColumn, barLength - start);

    if (length < 1)
        return 0.0f;

    // Channels 0 and 1 are both read, so the recording needs at least two.
    return 0.5f * recording.getRMSLevel (0, start, length) + 0.5f * recording.getRMSLevel (1, start, length);
}

void BarMeasureView::drawColumns (int firstColumn, int lastColumn, int samplesPerColumn, int barLength)
{
    const auto imageHeight = static_cast<float> (envelopeImage.getHeight());
    const auto x0 = static_cast<float> (firstColumn);
    const auto x1 = static_cast<float> (lastColumn);
    const auto colour = findColour (Palette::text);

    juce::Graphics g (envelopeImage);
    // Wipes the last pass from the stretch about to be drawn; the columns to its right keep the
    // older envelope until the head reaches them.
    g.setColour (juce::Colours::black);
    g.fillRect (x0, 0.0f, x1 - x0, imageHeight);

    juce::Path envelope;
    // Starting from the last tick's final point joins the new piece to the old without a gap.
    envelope.startNewSubPath (lastPoint);
    // Both ends start as plain text colour and are replaced by shaded ones in the loop. Between
    // them just the even columns add a stop, at their share of the way: from column 10 to 20,
    // column 14 sits at 0.4.
    juce::ColourGradient fill (colour, x0, 0.0f, colour, x1, 0.0f, false);

    for (int column = firstColumn; column <= lastColumn; ++column)
    {
        const float level = getColumnLevel (column, samplesPerColumn, barLength);
        lastPoint = { static_cast<float> (column), level * imageHeight };
        envelope.lineTo (lastPoint);

        const auto shade = colour.withMultipliedBrightness (level);

        if (column == firstColumn)
            fill.setColour (0, shade);
        else if (column == lastColumn)
            fill.setColour (fill.getNumColours() - 1, shade);
        else if (column % 2 == 0)
            fill.addColour ((column - firstColumn) / static_cast<double> (lastColumn - firstColumn), shade);
    }

    // The outline is copied before the path is closed along y = 0, so the white stroke follows the
    // levels and not the baseline or the sides.
    const auto outline = envelope;
    envelope.lineTo (x1, 0.0f);
    envelope.lineTo (x0, 0.0f);
    envelope.closeSubPath();

    g.setGradientFill (fill);
    g.fillPath (envelope);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

//==============================================================================
void BarMeasureView::paint (juce::Graphics& g)
{
    refreshColors();
    const auto [w, h] = getSizeOf (*this);
    const int halfHeight = getHeight() / 2;
    const auto barLength = static_cast<float> (processor.getBarRecording().getLength());

    if (envelopeImage.isValid())
    {
        const auto imageWidth = static_cast<float> (envelopeImage.getWidth());
        const auto imageHeight = static_cast<float> (envelopeImage.getHeight());
        // Silence lies at y = 0 in the image and louder levels further down. The flipped copy
        // fills the upper half and the upright one the lower, so both grow outwards from the
        // middle line.
        const auto flipped = juce::AffineTransform::verticalFlip (imageHeight)
                                 .scaled (w / imageWidth, static_cast<float> (halfHeight) / imageHeight);
        g.drawImageTransformed (envelopeImage, flipped);
        g.drawImage (envelopeImage, { 0.0f, static_cast<float> (halfHeight), w, static_cast<float> (halfHeight) },
                     juce::RectanglePlacement::stretchToFit);
    }

    // The marks stand for places in the bar, which has no length before the first preparation.
    if (barLength > 0.0f)
    {
        g.setColour (headColour);
        g.fillRect (std::trunc (w * static_cast<float> (lastDrawnPosition) / barLength), 0.0f, 1.0f, h);

        const auto grainStart = static_cast<float> (processor.getGrainStart());
        g.setColour (grainColour.withAlpha (processor.isTriggered() ? heldGrainAlpha : idleGrainAlpha));
        g.fillRect (w * grainStart / barLength, 0.0f, processor.getAbsGrainLength() * w / barLength, h);

        const auto readPosition = std::trunc (static_cast<float> (processor.getGrainReadPosition()));
        g.fillRect (std::trunc (w * (grainStart + readPosition) / barLength), 0.0f, 1.0f, h);

        if (processor.isGridShown())
        {
            g.setColour (windowGridColour);
            paintGridRow (g, processor.getWinLength() * w / barLength, w, 2.0f, 10.0f);
            g.setColour (grainGridColour);
            paintGridRow (g, processor.getRelGrainLength() * w / barLength, w, 14.0f, 5.0f);
        }
    }

    paintShine (g, this);
}

void BarMeasureView::resized()
{
    if (getWidth() < behaviour.minimum.x || getHeight() < behaviour.minimum.y)
        return;

    // A view of 200 by 100 gets an image of 300 by 75, where 75 is one and a half times the 50
    // rows of one half.
    const auto width = static_cast<int> (static_cast<float> (getWidth()) * imageOversize);
    const auto height = static_cast<int> (static_cast<float> (getHeight()) * imageOversize * 0.5f);

    if (width < 1 || height < 1)
    {
        envelopeImage = {};
        return;
    }

    if (envelopeImage.isValid())
    {
        // Rescaling keeps the part of the bar already drawn; a fresh image would stay blank until
        // the head came round again.
        envelopeImage = envelopeImage.rescaled (width, height, juce::Graphics::mediumResamplingQuality);
        return;
    }

    envelopeImage = makeImage (width, height);
    lastPoint = {};
    restartEnvelope();
}

//==============================================================================
void BarMeasureView::setEngaged (bool shouldEngage)
{
    if (enabledAlias != nullptr)
        enabledAlias->setValue (shouldEngage ? 1.0f : 0.0f);
}

void BarMeasureView::placeGrain (juce::Point<int> position, bool clampToView)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    // Gives fractions of the view: at a width of 200, x = 50 is 0.25, and y = 0 at the top edge is
    // a size of 1. The check above keeps both divisions from meeting a zero.
    const auto across = static_cast<float> (position.x) / static_cast<float> (getWidth());
    const auto up = 1.0f - static_cast<float> (position.y) / static_cast<float> (getHeight());
    const auto limit = [clampToView] (float value) { return clampToView ? juce::jlimit (0.0f, 1.0f, value) : value; };

    if (auto* param = positionGesture.getParam())
        param->updateValue (limit (across), true);

    if (auto* param = sizeGesture.getParam())
        param->updateValue (limit (up), true);
}

void BarMeasureView::mouseDown (const juce::MouseEvent& e)
{
    setEngaged (true);

    if (processor.live.isOn())
        processor.enabled.setValue (1.0f);

    // The gestures must be open before placeGrain, which reaches the parameters through them and
    // writes nothing where one has none.
    positionGesture.begin (positionParam);
    sizeGesture.begin (sizeParam);
    placeGrain (e.getPosition(), false);
}

void BarMeasureView::mouseDrag (const juce::MouseEvent& e)
{
    // A drag can leave the view, so its fractions are clamped to 0 to 1.
    placeGrain (e.getPosition(), true);
}

void BarMeasureView::mouseUp (const juce::MouseEvent&)
{
    // In live mode a release always clears the engaged parameter, and it clears enabled too if the
    // view disengages on release. Outside live mode enabled is left alone, and engaged is cleared
    // just for a view with releaseDisengages.
    const bool isLive = processor.live.isOn();

    if (isLive || behaviour.releaseDisengages)
        setEngaged (false);

    if (isLive && behaviour.releaseDisengages)
        processor.enabled.setValue (0.0f);

    positionGesture.end();
    sizeGesture.end();
}

//==============================================================================
MeasureViewer::MeasureViewer (BarRepeater& repeater)
    : BarMeasureView (repeater, { .minimum = {}, .releaseDisengages = true })
{
}
} // namespace spinroll
