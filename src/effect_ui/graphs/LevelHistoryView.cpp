/*
 * Keeps one column of decibel values per pixel and a picture of them, and extends both at the
 * right as new points arrive. Each paint calls refreshGraph(), where readNewColumns() takes points
 * from the three queues and drawNewestColumns() shifts the image and draws just the fresh strip;
 * the scales and the read-out are painted over it each time. Columns and image must stay equally
 * wide, which resized() sees to, and nothing is read or drawn into the image before a first usable
 * size. A change of scale or colours needs triggerRefresh(), since the image holds finished
 * pixels.
 */
#include "effect_ui/graphs/LevelHistoryView.h"

#include "core/InternalPlugin.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
// The names under which the settings are stored: after a rename, values saved under the old ones
// would no longer be found.
const juce::Identifier infoKey { "infoEnabled" }, separatorKey { "graph_separator_prop" };

constexpr int smallestSide = 30, titleHeight = 22, buttonSize = 22;
constexpr float gripReach = 10.0f, gripWidth = 30.0f;

float limitSeparator (float proportion)
{
    // Keeps the separator between 0.1 and 0.7 of the height. The comparison is false for a NaN, so
    // a 0 / 0 from a view without height ends at 0.1 as well.
    return proportion > 0.1f ? std::min (proportion, 0.7f) : 0.1f;
}

/** The newest point lies on the left edge of the last column, so the area is carried on to the image's right edge:
    strip after strip would otherwise leave a seam of one column. */
void paintArea (juce::Graphics& g, juce::Path curve, juce::Point<float> bottomRight, const juce::FillType& fill)
{
    curve.lineTo (bottomRight.x, curve.getCurrentPosition().y);
    // Measured after the line above, so the right side reaches the image's edge. The curve is a
    // by-value copy, which leaves the caller's path open for paintLine().
    const auto bounds = curve.getBounds();
    const auto bottom = bottomRight.y;
    curve.lineTo (bounds.getRight(), bottom);
    curve.lineTo (bounds.getX(), bottom);
    curve.closeSubPath();
    g.setFillType (fill);
    g.fillPath (curve);
}

void paintLine (juce::Graphics& g, const juce::Path& curve, float thickness, const juce::FillType& fill)
{
    g.setFillType (fill);
    g.strokePath (curve, juce::PathStrokeType (thickness, juce::PathStrokeType::curved));
}
} // namespace

LevelHistoryView::LevelHistoryView (InternalPlugin& owner, LevelHistory& source, Behaviour manner)
    : plugin (owner),
      history (source),
      behaviour (manner),
      separator (limitSeparator (plugin.getSetting (separatorKey, behaviour.defaultSeparator)))
{
    // The switch is read back by paint() and isOnSeparatorGrip(), and its state is saved when the
    // view is destroyed.
    infoButton.setClickingTogglesState (true);
    infoButton.setToggleState (plugin.getSetting (infoKey, true), juce::dontSendNotification);

    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId })
        infoButton.setColour (id, juce::Colours::lightblue);

    for (const auto id : { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        infoButton.setColour (id, juce::Colours::white);

    addAndMakeVisible (zoomButton);
    addAndMakeVisible (infoButton);
}

LevelHistoryView::~LevelHistoryView()
{
    // Both settings are written only here, so a drag reaches the plugin's settings when the view
    // closes, and the plugin must still exist then.
    plugin.setSetting (infoKey, infoButton.getToggleState());
    plugin.setSetting (separatorKey, separator);
}

void LevelHistoryView::resized()
{
    // Image and columns stay as they were, and so equally wide. Before the first usable size
    // columns is empty, which refreshGraph() takes as its sign to do nothing.
    if (std::min (getWidth(), getHeight()) < smallestSide)
        return;

    // The picture is kept, stretched to the new size, while the history starts again.
    if (image.getBounds() != getLocalBounds())
        image = image.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality);

    columns.assign ((size_t) getWidth(), {});

    zoomButton.setBounds (getWidth() - 25, 3, buttonSize, buttonSize);
    infoButton.setBounds (getWidth() - 50, 4, buttonSize, buttonSize);
}

bool LevelHistoryView::isTransportPlaying() const
{
    return plugin.shared->getTransport().isPlaying();
}

LevelHistoryView::Column LevelHistoryView::getColumnAt (int x) const
{
    // An x outside the view gives the nearest end: with 300 columns, 350 reads column 299, the
    // newest. Without columns the result is the floor level and no gain change.
    return columns.empty() ? Column() : columns[(size_t) std::clamp (x, 0, (int) columns.size() - 1)];
}

//==============================================================================
void LevelHistoryView::refreshGraph()
{
    if (columns.empty())
        return;

    // While the transport stands still or the view is pressed, the points are left in their queues
    // and the picture holds still for reading.
    const auto numNew = isTransportPlaying() && ! isMouseButtonDown() ? readNewColumns() : 0;

    // The flag is cleared as it is read. A full redraw also covers points just read, as they are
    // already in columns, and it works with the transport stopped.
    if (const auto count = std::exchange (needsFullRedraw, false) ? (int) columns.size() : numNew; count > 0)
        drawNewestColumns (count);
}

int LevelHistoryView::readNewColumns()
{
    const std::array queues { std::pair { history.inputLevelQueue.get(), &Column::input },
                              std::pair { history.outputLevelQueue.get(), &Column::output },
                              std::pair { history.gainHistoryQueue.get(), &Column::gain } };

    // As many from each, so that they stay in step.
    auto numReady = std::numeric_limits<int>::max();

    for (const auto& [queue, field] : queues)
        numReady = std::min (numReady, queue->getNumReady());

    // Waits until enough points have gathered to be worth a scroll; those already there stay
    // queued for a later call.
    if (numReady < behaviour.fewestPointsPerScroll)
        return 0;

    // No more than the width can be shown. If count equals the width, shift_left changes nothing,
    // but every column is then overwritten below.
    const auto count = std::min (numReady, (int) columns.size());
    std::shift_left (columns.begin(), columns.end(), count);

    for (const auto& [queue, field] : queues)
    {
        // Drops the same number of the oldest points from each queue. With 350, 352 and 351 ready
        // and 300 columns, each loses 50 and gives 300; the 2 and 1 left over wait for their
        // partners.
        queue->discard (numReady - count);

        for (auto& column : std::span (columns).last ((size_t) count))
            queue->readFrom (&(column.*field), 1);
    }

    return count;
}

void LevelHistoryView::drawNewestColumns (int count)
{
    const auto firstX = image.getWidth() - count;
    const auto strip = image.getBounds().withLeft (firstX);

    // Slides the older part left by count: at a width of 400 and 3 new columns, 397 columns move
    // from x = 3 to 0. A full redraw has nothing to keep.
    if (firstX > 0)
        image.moveImageSection (0, 0, count, 0, firstX, image.getHeight());

    // The slide leaves old pixels in the strip. Clearing makes them transparent, so
    // paintBackground() shows through.
    image.clear (strip);

    // Each curve goes on from where the last strip left it, one column before this one.
    juce::Path input, output, gain;
    input.startNewSubPath ((float) firstX - 1.0f, lastY.input);
    output.startNewSubPath ((float) firstX - 1.0f, lastY.output);
    gain.startNewSubPath ((float) firstX - 1.0f, lastY.gain);

    for (auto x = firstX; x < image.getWidth(); ++x)
    {
        const auto column = getColumnAt (x);
        // After the loop this holds the newest column's heights, the starting point for the next
        // strip. Image x and column index agree because both have the same width.
        lastY = { getLevelY (column.input), getLevelY (column.output), getGainY (column.gain) };
        input.lineTo ((float) x, lastY.input);
        output.lineTo ((float) x, lastY.output);
        gain.lineTo ((float) x, lastY.gain);
    }

    const auto fills = getCurveFills();
    const auto bottomRight = image.getBounds().getBottomRight().toFloat();
    juce::Graphics g (image);
    // The paths begin one column to the left and the strokes have width. Without the clip they
    // would paint again over the previous strip, and translucent fills would build up at each
    // seam.
    g.reduceClipRegion (strip);

    // Later curves cover earlier ones: input at the back, then output, with the gain line in
    // front.
    paintArea (g, input, bottomRight, fills.inputArea);
    paintLine (g, input, 1.2f, fills.inputLine);
    paintArea (g, output, bottomRight, fills.outputArea);
    paintLine (g, output, 1.2f, fills.outputLine);
    paintLine (g, gain, 0.7f, fills.gainLine);
}

juce::ColourGradient LevelHistoryView::makeGradient (const std::array<juce::Colour, 5>& colours,
                                                     const std::array<double, 3>& innerStops) const
{
    auto gradient = juce::ColourGradient::vertical (colours.front(), 0.0f, colours.back(), (float) getHeight());

    for (size_t stop = 0; stop < innerStops.size(); ++stop)
        gradient.addColour (innerStops[stop], colours[stop + 1]);

    return gradient;
}

juce::ColourGradient LevelHistoryView::makeGainGradient (juce::Colour atSeparator) const
{
    // The gradient ends at the separator, so it must be made anew when that moves; below it the
    // last colour simply continues.
    return juce::ColourGradient::vertical (findColour (Palette::accent), 0.0f,
                                           atSeparator.withRotatedHue (0.1f).withMultipliedLightness (1.5f),
                                           getSeparatorY());
}

//==============================================================================
void LevelHistoryView::paint (juce::Graphics& g)
{
    refreshColors();
    // Brings the image up to date before it is drawn below, so waiting points already show in this
    // paint.
    refreshGraph();

    g.fillAll (findColour (Palette::backgroundDark));
    paintBackground (g);
    // JUCE draws images with the current colour's opacity, so an opaque colour is set in case
    // paintBackground() left a translucent one.
    g.setColour (juce::Colours::black);
    g.drawImageAt (image, 0, 0);

    if (infoButton.getToggleState() || isMouseButtonDown())
        paintInfo (g);

    paintShine (g, this);
}

void LevelHistoryView::paintInfo (juce::Graphics& g)
{
    // Children count: the switches lie on the view.
    if (isMouseButtonDown() || (! isTransportPlaying() && (isMouseOver (true) || ! behaviour.readoutNeedsPointer)))
        paintReadout (g);

    g.setColour (findColour (Palette::background).withAlpha (0.8f));
    g.fillRect (0, 0, getWidth(), titleHeight);
    // Set after the read-out, which leaves a size of 12 behind; the labels below and the
    // subclass's gain scale rely on this one.
    g.setFont (10.0f);

    paintSeparator (g);
    dynamicsScale::paintLevelGrid (g, *this, [this] (float decibels) { return getLevelY (decibels); });
    paintLevelLabels (g);
    paintGainScale (g);
}

void LevelHistoryView::paintReadout (juce::Graphics& g) const
{
    const auto x = getMouseXYRelative().x;

    // No read-out with the pointer at or beyond the left edge. Beyond the right edge the boxes
    // fall outside the view.
    if (x <= 0)
        return;

    const auto paintValue = [&] (const juce::String& name, float decibels, float y, juce::Colour colour)
    {
        const juce::Rectangle box ((float) x + 3.0f, y, 80.0f, 20.0f);
        g.setColour (findColour (Palette::background).withAlpha (0.6f));
        g.fillRoundedRectangle (box, 6.0f);
        g.setColour (colour);
        g.fillEllipse (juce::Rectangle (4.0f, 4.0f).withCentre ({ (float) x, y }));
        g.drawText (name + juce::String (decibels, 1) + " dB", box, juce::Justification::centred);
    };

    const auto column = getColumnAt (x);
    const auto levelColour = findColour (Palette::text).withMultipliedBrightness (1.2f);
    const auto accent = findColour (Palette::accent);
    g.setFont (12.0f);
    paintValue ("IN ", column.input, getLevelY (column.input), levelColour);
    paintValue ("OUT ", column.output, getLevelY (column.output), levelColour);
    paintValue ("GR ", column.gain, getGainY (column.gain),
                behaviour.brightGainDot ? accent.withMultipliedBrightness (1.2f) : accent);
}

void LevelHistoryView::paintSeparator (juce::Graphics& g) const
{
    const auto y = getSeparatorY();
    g.setColour (findColour (Palette::backgroundDark));
    g.drawLine (0.0f, y, (float) getWidth(), y, 6.0f);

    g.setColour (juce::Colours::lightblue.withAlpha (0.7f));
    g.drawLine (2.0f, y, 18.0f, y);

    for (const auto side : { -1.0f, 1.0f })
    {
        g.drawLine (2.0f, y + 2.0f * side, 10.0f, y + 3.0f * side);
        g.drawLine (10.0f, y + 3.0f * side, 18.0f, y + 2.0f * side);
    }
}

void LevelHistoryView::paintLevelLabels (juce::Graphics& g) const
{
    g.setColour (findColour (Palette::text));
    // Hides the member of the same name: here it is the last label drawn, and it starts so low
    // that the first one passes. After a label at 100, one at 108 is skipped and one at 113 drawn.
    // The levels must run down the view for this to work.
    auto lastY = std::numeric_limits<float>::lowest();

    for (const auto level : dynamicsScale::labelledLevels)
        if (const auto y = getLevelY ((float) -level); y > lastY + labelSpacing)
            paintScaleLabel (g, juce::String (level), lastY = y);
}

void LevelHistoryView::paintScaleLabel (juce::Graphics& g, const juce::String& text, float y)
{
    g.drawText (text, juce::Rectangle (0.0f, y - 10.0f, 20.0f, 20.0f), juce::Justification::centred, false);
}

//==============================================================================
bool LevelHistoryView::isOnSeparatorGrip (juce::Point<float> position) const
{
    // The grip can be taken only while the switch shows it. At a height of 200 and a separator of
    // 0.5, it covers y from 90 to 110 in the leftmost 30 pixels.
    return infoButton.getToggleState() && position.x < gripWidth
           && std::abs (position.y - getSeparatorY()) <= gripReach;
}

void LevelHistoryView::mouseMove (const juce::MouseEvent& event)
{
    setMouseCursor (isOnSeparatorGrip (event.position) ? juce::MouseCursor::UpDownResizeCursor
                                                       : juce::MouseCursor::NormalCursor);
}

void LevelHistoryView::mouseDown (const juce::MouseEvent& event)
{
    // Decided once, at the press, so a drag goes on when the pointer strays from the grip.
    isDraggingSeparator = isOnSeparatorGrip (event.position);
}

void LevelHistoryView::mouseDrag (const juce::MouseEvent& event)
{
    if (! isDraggingSeparator)
        return;

    // Follows the pointer's position, not its distance: at a height of 200, y = 50 gives 0.25 and
    // y = 190 is held at 0.7.
    separator = limitSeparator (event.position.y / (float) getHeight());
    // The scales depend on the separator, so the whole picture is redrawn from the decibels in
    // columns.
    triggerRefresh();

    // The parent's size has not changed, so it is told directly; layouts such as
    // layOutHistoryWithCurve() place other components by the separator.
    if (auto* parent = getParentComponent())
        parent->resized();
}

void LevelHistoryView::ZoomButton::mouseDrag (const juce::MouseEvent& event)
{
    // Right and up both raise the rate: 30 to the right and 10 up count as 30 - (-10) = 40. The
    // distance runs from the press, so it is added to the rate at the press; adding it to the
    // current rate would count it again at each event.
    const auto distance = event.getDistanceFromDragStartX() - event.getDistanceFromDragStartY();
    view.history.setRate (rateAtPress + view.behaviour.ratePerDraggedPixel * (float) distance);
    repaint();
}

void LevelHistoryView::ZoomButton::paint (juce::Graphics& g)
{
    const auto growth = (view.history.getRate() - 100.0f) / LevelHistory::highestRate;
    // The icon shows the rate by its size: at 100 it takes half the button's width, 11 of 22
    // pixels, and it grows with the rate.
    const auto side = 2.0f * (float) getWidth() * (0.25f + 0.23f * growth);

    if (const auto* icon = findIcon (Icon::plusIcon))
        drawIconWithin (g, *icon, getLocalBounds().toFloat().withSizeKeepingCentre (side, side));
}

//==============================================================================
void layOutHistoryWithCurve (LevelHistoryView& history, juce::Component& curve, juce::Rectangle<int> editorBounds)
{
    constexpr int hiddenScaleWidth = 17;
    // The bounds come first, because getSeparatorY() below depends on the new height. The right
    // edge stays put, so an editor at x = 0 and 300 wide gives a history from -17, 317 wide.
    history.setBounds (editorBounds.withLeft (editorBounds.getX() - hiddenScaleWidth));
    history.toFront (false);

    // History and editor share their top edge, so the separator's y can be trimmed directly: at a
    // height of 200 and a separator of 0.4, the curve starts 80 + 10 = 90 down.
    const auto levelTop = (int) (history.getSeparatorY() + 10.0f);
    curve.setBounds (editorBounds.withTrimmedTop (levelTop));
    curve.setVisible (true);
    // Must follow the history's own toFront(), which would otherwise cover the curve.
    curve.toFront (false);
}
} // namespace spinroll
