/*
 * Shows a deck's sound as a wave over its measures, and scratches the deck under the mouse. Each
 * frame paints one half into a picture that is kept between frames, mirrors or turns it onto the
 * other half, blends in the shine and, where possible, the editor's glow, and copies the result to
 * the window. That order matters, since the overlays cover the whole display and must not be
 * mirrored. Three panels for samplers, effects and cues lie on top, and drops of web addresses or
 * folders go to the deck.
 */
#include "turntable/views/TT_LinearWaveDisplay.h"

#include "effects_host/views/EffectsRack.h"
#include "sampler/views/CueControl.h"
#include "sampler/views/PadsContainer.h"
#include "turntable/Turntable.h"
#include "turntable/TurntableEffectsHost.h"
#include "ui/frame/AP_Editor.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
std::unique_ptr<juce::DrawableButton> makePanelButton (const char* name, const char* tooltip, Icon icon,
                                                       juce::Colour colour)
{
    juce::DrawablePath off;
    off.setPath (getIconPath (icon));
    off.setFill (colour.withAlpha (0.3f));
    off.setStrokeFill (colour);
    off.setStrokeThickness (1.2f);

    auto on = off;
    on.setFill (colour);

    auto button = std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
    // The button makes its own copies of the drawables, so both may be locals. The solid one shows
    // while the button's panel is open.
    button->setImages (&off, nullptr, nullptr, nullptr, &on);
    button->setTooltip (tooltip);
    return button;
}

/** Copies the first line of an area of a picture onto the area's other lines. */
void copyFirstLineDown (juce::Image& picture, juce::Rectangle<int> area)
{
    // The area must lie inside the picture, as the pointers are not checked; only the area's own
    // columns are copied.
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    const auto* first = pixels.getPixelPointer (area.getX(), area.getY());
    const auto length = (size_t) (area.getWidth() * pixels.pixelStride);

    for (int y = area.getY() + 1; y < area.getBottom(); ++y)
        std::memcpy (pixels.getPixelPointer (area.getX(), y), first, length);
}

/** Copies the upper part of a picture below it, upside down about a line: row y goes to row line - 1 - y, where that
    lies below the part. */
void flipDown (juce::Image& picture, juce::Rectangle<int> drawn, int line)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    const auto length = (size_t) (pixels.width * pixels.pixelStride);

    // With a part of 100 rows and a line at 199, row 0 goes to 198 and row 98 to 100. Row 99 would
    // land on itself and is skipped, as the source rows must stay intact.
    for (int y = drawn.getY(); y < drawn.getBottom(); ++y)
        if (const auto target = line - 1 - y; target >= drawn.getBottom() && target < pixels.height)
            std::memcpy (pixels.getLinePointer (target), pixels.getLinePointer (y), length);
}

/** Copies the left part of a picture onto its right, turned through a half turn about the picture's middle. */
void turnOver (juce::Image& picture, juce::Rectangle<int> drawn)
{
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readWrite);
    const auto pixelSize = (size_t) pixels.pixelStride;

    for (int y = drawn.getY(); y < drawn.getBottom(); ++y)
        for (int x = drawn.getX(); x < drawn.getRight(); ++x)
            if (const auto target = pixels.width - 1 - x; target >= drawn.getRight())
                std::memcpy (pixels.getPixelPointer (target, pixels.height - 1 - y), pixels.getPixelPointer (x, y),
                             pixelSize);
}

bool isLocalItem (const juce::String& description)
{
    return description == "File Tree" || description == "track" || juce::File::isAbsolutePath (description);
}
} // namespace

TT_LinearWaveDisplay::TT_LinearWaveDisplay (Turntable& deckToShow) : deck (deckToShow), scratcher (&deckToShow)
{
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
    setWantsKeyboardFocus (true);
    setOpaque (true);
    addChildComponent (upperMiniView);
    addAndMakeVisible (miniView);

    const auto colour = findColour (Palette::text);
    // The order of the calls sets the indexes, so togglePanel (0) below opens the samplers.
    miniView.addView (makePanelButton ("play", "Samplers\nView the samplers on this turntable", Icon::playIcon, colour),
                      std::make_unique<PadsContainer> (deck.getSamplers(), 1));
    miniView.addView (
        makePanelButton ("fx", "FX Rack\nLaunch the effects rack for this turntable", Icon::boltIcon, colour),
        std::make_unique<EffectsRack> (deck.getEffectsHost()));
    miniView.addView (
        makePanelButton ("cues", "Cues\nSet cue points for samplers and live thruput", Icon::cueIcon, colour),
        std::make_unique<CueControl> (deck.getFocusedSampler()));
    miniView.togglePanel (0);
    setSize (100, 100);
    setFrameContent ([this] (FrameContent& frame) { describeFrame (frame); });
}

void TT_LinearWaveDisplay::describeFrame (FrameContent& frame)
{
    // What paint reads from the deck has to be listed here as well, or a change in it would not
    // count as a new frame.
    frame.insert (frame.end(), { (double) deck.hasPlayHead(), (double) dragIsHovering, deck.getHostPhase(),
                                 deck.getLastSpeed(), deck.getSliceLength() });

    // The slice moves on while the deck plays, but it is drawn only while a slicer window is open.
    if (deck.getSliceLength() > 0.0)
        frame.insert (frame.end(), { deck.getSlicePosition(), deck.valueOf (DeckParam::sliceLength),
                                     (double) deck.shared->getMeasureLengthSamples() });

    if (const auto halfArea = getHalfArea(); ! halfArea.isEmpty())
    {
        // The same width and zoom as in paint, so the compared levels are those that would be
        // drawn.
        const auto levels = deck.updateArray (halfArea.getWidth(), zoom);
        frame.insert (frame.end(), levels.begin(), levels.end());
    }
}

void TT_LinearWaveDisplay::resized()
{
    const auto halfHeight = getHeight() / 2;
    // At a height of 200 each strip is 92 high, the lower one starting at 104. The limit at 0
    // keeps a very low display from giving a negative height.
    upperMiniView.setBounds (4, 4, 220, std::max (0, halfHeight - 8));
    miniView.setBounds (4, halfHeight + 4, 266, std::max (0, halfHeight - 8));
}

juce::Rectangle<int> TT_LinearWaveDisplay::getHalfArea() const noexcept
{
    // The division rounds down, so an odd row or column belongs to neither half and paint has to
    // clear it.
    return isWide() ? juce::Rectangle (getWidth(), getHeight() / 2) : juce::Rectangle (getWidth() / 2, getHeight());
}

void TT_LinearWaveDisplay::paint (juce::Graphics& g)
{
    refreshColors();
    const auto halfArea = getHalfArea();

    // The component is opaque, so even a frame without a wave must fill all of it. The early
    // return also spares the code below an empty area, whose measures would have no width.
    if (! deck.hasPlayHead() || halfArea.isEmpty())
    {
        g.fillAll (findColour (Palette::backgroundDark));
        g.setColour (findColour (Palette::text));

        if (! deck.hasPlayHead())
            g.drawText ("Play-head not set by host. Please restart plugin", getLocalBounds(),
                        juce::Justification::centred);

        return;
    }

    // The frame is drawn in the display's own pixels and reaches the window as a plain copy. Scaling up a smaller
    // picture, or filling the measures' gradients anew on every line, costs several times as much in a large window.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = juce::roundToInt ((float) getWidth() * scale);
    const auto height = juce::roundToInt ((float) getHeight() * scale);

    // A new picture is not cleared, and a kept one still holds the last frame with its overlays,
    // so each frame must write every pixel again.
    if (picture.getWidth() != width || picture.getHeight() != height)
        picture = juce::Image (juce::Image::RGB, width, height, false);

    // Scaling can end within a pixel, and the part is rounded outwards: 99 rows at a scale of 1.25
    // make 123.75, hence 124. The intersection keeps the unchecked pixel copies inside the
    // picture.
    const auto drawn = (halfArea.toFloat() * scale).getSmallestIntegerContainer().getIntersection (picture.getBounds());
    const auto whole = picture.getBounds();

    // The lower half mirrors the upper one about the last line, so that line stays clear; the right half is the left
    // one turned about the middle.
    const auto mirrorLine = juce::roundToInt ((float) (getHeight() - 1) * scale);
    const juce::Rectangle<int> clear[] {
        // The strip between the drawn part and its copy, which exists only where rounding or an
        // odd size leaves a gap: at a width of 101, each side covers 50 columns and column 50 is
        // cleared. The maximum keeps the strip from ending above its start.
        isWide() ? whole.withTop (drawn.getBottom())
                       .withBottom (std::max (drawn.getBottom(), mirrorLine - drawn.getBottom()))
                 : whole.withTrimmedLeft (drawn.getRight()).withTrimmedRight (drawn.getRight()),
        isWide() ? whole.withTop (mirrorLine) : juce::Rectangle<int>()
    };

    {
        juce::Graphics canvas (picture);
        canvas.setColour (findColour (Palette::backgroundDark));

        for (const auto& area : clear)
            canvas.fillRect (area);

        // The measures change only across, so one line of them is drawn and copied down.
        canvas.reduceClipRegion (drawn);
        // The clip to the drawn part is set before the state is saved and so still holds for the
        // wave; the clip to one line and the first scaling are undone. Both clips are in picture
        // pixels, so they must precede the scaling.
        canvas.saveState();
        canvas.reduceClipRegion (drawn.withHeight (1));
        canvas.addTransform (juce::AffineTransform::scale (scale));
        buildMetersGraphic (canvas, halfArea.toFloat());
        canvas.restoreState();
        copyFirstLineDown (picture, drawn);

        canvas.addTransform (juce::AffineTransform::scale (scale));
        buildWaveGraphic (canvas, halfArea.toFloat(), deck.updateArray (halfArea.getWidth(), zoom));
    }

    if (isWide())
        flipDown (picture, drawn, mirrorLine);
    else
        turnOver (picture, drawn);

    const auto hasOverlays = blendOverlays (scale);

    // The picture lands on whole pixels, which may leave the edge of one uncovered.
    g.setColour (findColour (Palette::backgroundDark));
    g.drawRect (getLocalBounds());
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    drawAtPixelScale (g, picture, scale);

    if (dragIsHovering)
    {
        g.setColour (findColour (Palette::accent));
        // An inset of 2 and a thickness of borderWidth - 2 make the border end borderWidth from
        // the edge, within the margin that blendOverlays leaves free of glow.
        g.drawRect (getLocalBounds().reduced (2), borderWidth - 2);
    }

    // When the overlays went into the picture, the shine is already there and must not be painted
    // twice.
    if (! hasOverlays)
        paintShine (g, this, Shine::linearWash);

    paintFocusOutline (g, *this);
}

// Blends shine and glow into the picture in one pass and returns true, or returns false without
// touching it, and then the caller paints the shine itself. The glow is limited to the pixels
// where nothing else is drawn between this display and the editor's glow; that area is worked out
// on every call, while the combined image is kept until one of its sources changes.
bool TT_LinearWaveDisplay::blendOverlays (float scale)
{
    auto* editor = findParentComponentOfClass<AP_Editor>();
    // The glow is null without an editor, so the test below covers both, and the editor may be
    // used freely after it.
    const auto* glow = editor != nullptr ? editor->getGlow().getImageToTake() : nullptr;

    // A hovering drag's border lies under the shine.
    if (glow == nullptr || dragIsHovering)
        return false;

    // Where the picture lands in the editor, rounded as the framework rounds the place of an image it copies.
    const auto toPixel = [] (float position) { return ((int) (position * 256.0f) + 128) >> 8; };
    const auto topLeft = editor->getLocalPoint (this, juce::Point<float>());
    // Adding 128 to 256ths rounds to the nearest whole, halves upwards: 10.5 becomes 2688, then
    // 2816, then 11.
    const juce::Point origin (toPixel (topLeft.x), toPixel (topLeft.y));

    // The glow goes over the borders, over whatever lies on the deck and over the frame's marks of the bypassed and
    // "live" states, so it is left to the editor there.
    juce::RectangleList<int> glowArea (picture.getBounds().reduced ((int) std::ceil ((float) borderWidth * scale) + 1));
    // Brings an area into this display's pixels, rounded outwards and with one pixel to spare, so
    // pixels that the other component covers only in part are left out too.
    const auto leaveOutArea = [&] (const juce::Component& owner, juce::Rectangle<int> area)
    { glowArea.subtract ((getLocalArea (&owner, area.toFloat()) * scale).getSmallestIntegerContainer().expanded (1)); };
    const auto leaveOut = [&] (const juce::Component& above)
    {
        if (above.isVisible())
            leaveOutArea (above, above.getLocalBounds());
    };

    for (const auto* child : getChildren())
        leaveOut (*child);

    // Siblings later in the child list are drawn on top, so at each level up to the editor those
    // after the current component may cover this display. The walk ends because the editor was
    // found among the parents.
    for (const juce::Component* level = this; level != editor; level = level->getParentComponent())
    {
        const auto& siblings = level->getParentComponent()->getChildren();

        for (auto above = std::find (siblings.begin(), siblings.end(), level) + 1; above < siblings.end(); ++above)
            leaveOut (**above);
    }

    for (const auto& marks : editor->getLayout().getOverlayArea())
        leaveOutArea (editor->getLayout(), marks);

    const auto& shine = getShineImage (*this, scale, Shine::linearWash);
    const auto sameArea = [] (const juce::RectangleList<int>& a, const juce::RectangleList<int>& b)
    { return std::equal (a.begin(), a.end(), b.begin(), b.end()); };

    // Images compare by the pixel data they share, not by content, so a change is noticed only
    // when a source is a different image. Keeping both images here also keeps their data alive, so
    // a new one cannot be taken for the old.
    if (overlays.shine != shine || overlays.glow != *glow || overlays.origin != origin
        || ! sameArea (overlays.glowArea, glowArea))
    {
        // A plain copy of an image shares its pixels, so without a real copy the glow would be
        // drawn into the shine image itself.
        auto both = shine.createCopy();
        {
            juce::Graphics canvas (both);
            canvas.reduceClipRegion (glowArea);
            // The negative offset brings the glow beneath the display to the picture's corner:
            // with an origin of (30, 40), the glow's pixel (30, 40) lands on (0, 0).
            canvas.drawImageAt (*glow, -origin.x, -origin.y);
        }
        overlays.shine = shine;
        overlays.glow = *glow;
        overlays.origin = origin;
        overlays.glowArea = glowArea;
        overlays.both.setImage (both);
    }

    overlays.both.blendOver (picture);

    // Runs on every blended frame, whether or not the images were rebuilt, and reports the covered
    // areas in the editor's coordinates instead of the display's.
    for (const auto& area : glowArea)
        editor->getGlow().take (area + origin);

    return true;
}

void TT_LinearWaveDisplay::buildMetersGraphic (juce::Graphics& g, juce::Rectangle<float> area) const
{
    const auto lighter = findColour (Palette::backgroundDark).withBrightness (0.15f);
    const auto darker = lighter.withBrightness (0.05f);
    // The zoom is the number of measures that fit across the area.
    const auto measureWidth = area.getWidth() / zoom;

    // Each measure darkens from its line to the next.
    for (auto x = -deck.getHostPhase() * measureWidth; x < area.getRight(); x += measureWidth)
    {
        g.setGradientFill (juce::ColourGradient::horizontal (lighter, x, darker, x + measureWidth));
        // Rounding outwards lets neighbours overlap by a pixel rather than leave a seam.
        g.fillRect (area.withX (x).withWidth (measureWidth).getSmallestIntegerContainer());
    }
}

// Draws one level per unit of x, with its height as a share of the area's. There must be no more
// levels than the area is wide, as x / width is also a position in the gradient and has to stay
// within 0 to 1.
void TT_LinearWaveDisplay::buildWaveGraphic (juce::Graphics& g, juce::Rectangle<float> area,
                                             std::span<const float> levels) const
{
    const auto base = findColour (Palette::panelLight);
    const auto width = area.getWidth(), height = area.getHeight();
    auto fill = juce::ColourGradient::horizontal (juce::Colours::black, juce::Colours::black, area);
    juce::Path outline;
    outline.startNewSubPath (0.0f, height);
    auto level = 0.0f;

    for (size_t i = 0; i < levels.size(); ++i)
    {
        const auto x = (float) i;

        // A colour stop at every second level halves the gradient's size. The last factor darkens
        // the wave towards both ends: a quarter of the way across it is 1 - |0.5 - 1| = 0.5.
        if (i % 2 == 0)
            fill.addColour (x / width, base.withSaturation (0.3f + 0.2f * level)
                                           .withBrightness (0.05f + 0.5f * level)
                                           .withRotatedHue ((1.0f - level) * 0.1f)
                                           .withMultipliedBrightness (1.0f - std::abs (2.0f * x / width - 1.0f)));

        // A level that is not finite adds no point, so the outline runs straight on to the next
        // finite one, and the colours keep the last good level.
        if (std::isfinite (levels[i]))
        {
            level = levels[i];
            outline.lineTo (x, height - level * height);
        }
    }

    outline.lineTo (width, height);
    g.setGradientFill (fill);
    g.fillPath (outline);
    g.setGradientFill ({ base.withBrightness (0.7f), area.getCentre(), base.withBrightness (0.15f), {}, true });
    g.strokePath (outline, juce::PathStrokeType (1.5f));
    paintSpeedBar (g, area);

    auto baseline = juce::ColourGradient::vertical (base.withAlpha (0.0f), base.withAlpha (0.0f), area);
    // The glow along the bottom takes its brightness from the last finite level, which the loop
    // leaves behind.
    baseline.addColour (0.99, base.withBrightness (0.5f + 0.5f * level));
    g.setGradientFill (baseline);
    g.fillPath (outline);
    paintSlicerWindow (g, area);
}

void TT_LinearWaveDisplay::paintSpeedBar (juce::Graphics& g, juce::Rectangle<float> area) const
{
    constexpr float pixelsPerSpeed = 25.0f;
    // Speed 1 gives a bar 25 long to the right of the middle, and speed -1 one of the same length
    // to the left. A rectangle needs a positive width, hence the minimum and the absolute value
    // below.
    const auto length = deck.getLastSpeed() * pixelsPerSpeed;
    const auto middle = area.getCentreX();
    const auto colour =
        juce::Colours::yellowgreen.withRotatedHue (length / 200.0f + deck.getHostPhase() * 0.1f).withAlpha (0.4f);

    g.setGradientFill (juce::ColourGradient::horizontal (colour.withAlpha (0.0f), middle + length, colour, middle));
    g.fillRect (area.withX (std::min (middle, middle + length)).withWidth (std::abs (length)));
}

void TT_LinearWaveDisplay::paintSlicerWindow (juce::Graphics& g, juce::Rectangle<float> area) const
{
    if (deck.getSliceLength() <= 0.0)
        return;

    const auto measureWidth = area.getWidth() / zoom;
    // The window starts as far left of the middle as the deck has moved into the slice: with
    // measures 200 wide, half a measure in and a slice of one measure, it runs from 100 before the
    // middle to 100 after it.
    const auto measuresIn = (float) (deck.getSlicePosition() / deck.shared->getMeasureLengthSamples());
    g.setColour (findColour (Palette::accent).withAlpha (0.35f));
    g.fillRect (area.getCentreX() - measuresIn * measureWidth, 2.0f,
                deck.valueOf (DeckParam::sliceLength) * measureWidth, area.getHeight());
}

void TT_LinearWaveDisplay::mouseDown (const juce::MouseEvent&)
{
    scratcher.startScratching (0.0f);
    deck.focus();
}

void TT_LinearWaveDisplay::mouseDrag (const juce::MouseEvent& event)
{
    // Counts from the press, with right and up as forward: 20 left and 5 down give -25. Unlike on
    // the disc, the sensitivity plays no part here.
    scratcher.adjustMouseDistance ((float) (event.getDistanceFromDragStartX() - event.getDistanceFromDragStartY()));
}

void TT_LinearWaveDisplay::mouseUp (const juce::MouseEvent&)
{
    scratcher.stopScratching();
}

void TT_LinearWaveDisplay::setDragHover (bool isHovering)
{
    dragIsHovering = isHovering;
    repaint();
}

bool TT_LinearWaveDisplay::isInterestedInDragSource (const SourceDetails& details)
{
    const auto description = details.description.toString();
    return isLocalItem (description) || juce::URL::isProbablyAWebsiteURL (description);
}

void TT_LinearWaveDisplay::itemDropped (const SourceDetails& details)
{
    const auto description = details.description.toString();

    // Local items are ruled out first, so a path that also looks like a web address is not
    // downloaded.
    if (! isLocalItem (description) && juce::URL::isProbablyAWebsiteURL (description))
        deck.downloadFile (juce::URL (description));

    // The drop ends the hover, so the border goes whatever was dropped.
    setDragHover (false);
}

void TT_LinearWaveDisplay::filesDropped (const juce::StringArray& files, int, int)
{
    // Only a single folder is scanned; several items at once, or a plain file, start no scan.
    if (files.size() == 1 && juce::File (files[0]).isDirectory())
        deck.scanDirectory (juce::File (files[0]));
}
} // namespace spinroll
