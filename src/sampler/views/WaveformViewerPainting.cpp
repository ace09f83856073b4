/*
 * Draws the waveform view and decides when a frame counts as new. paint picks one of three looks
 * by height and content: a slim progress bar, a message or download pie, or the full clip with its
 * head, title and glow. The clip's shape is cached in outline and built on demand by getOutline,
 * which also sets the fill and the base colour that go with it. For that reason getOutline has to
 * run before these are used in a frame.
 */
#include "sampler/views/WaveformViewer.h"
#include "support/JuceCompat.h"
#include "turntable/DisplayLevel.h"
#include "turntable/Turntable.h"
#include "ui/style/Painting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
bool isWriting (const SamplePlayer& player) noexcept
{
    return player.isRecording() || player.isStacking();
}
} // namespace

// Builds the outline only when it has been emptied. For a clip or view too small to draw it stays
// empty, so each call tries again and leaves early.
const juce::Path& WaveformViewer::getOutline()
{
    if (outline.isEmpty())
        RebuildPath();

    return outline;
}

// Traces one closed shape: from the right edge leftwards along the top with channel 0, then back
// rightwards along the bottom with channel 1. The colours of the fill are gathered on the way.
void WaveformViewer::RebuildPath()
{
    constexpr float fewestSamples = 100.0f;
    const auto width = getWidth();
    const auto length = player != nullptr ? player->getClipLength() : 0;
    const auto numShown = (float) length * window.width;
    outline.clear();

    // A null player has length 0 and so leaves here, before the code below uses the player and the
    // navigator.
    if (width < 20 || getHeight() < 10 || numShown < fewestSamples)
        return;

    const auto middle = (float) (getHeight() / 2);
    // Samples per pixel, at least 1. With 48000 samples, half of them in the window and a width of
    // 800, this is 24000 / 800 = 30.
    const auto step = std::max (1, (int) (numShown / (float) width));
    const auto levelAt = [&] (int x, int channel) { return player->getCachedRMS (getPositionAt (x), step, channel); };

    baseColour = findColour (Palette::panel);
    // The gradient runs from right to left, like the loop below, so a colour's place in it is 1
    // minus its proportion of the width. Assigning a new gradient also drops the colours of the
    // last build.
    fill = juce::ColourGradient::horizontal (baseColour, (float) width, baseColour, 0.0f);
    outline.startNewSubPath ((float) width, middle);

    for (int x = width - 1; x > 1; x -= 3)
    {
        const auto level = levelAt (x, 0);
        const auto proportion = (float) x / (float) width;
        // Loud parts are brighter and more saturated, while quiet ones are dark and shifted in
        // hue. The alpha is 1 in the centre and falls to 0 at both edges; a quarter of the way in
        // it is 0.5.
        const auto colour = baseColour.withSaturation (0.3f + 0.2f * level)
                                .withMultipliedBrightness (0.05f + 0.8f * level)
                                .withRotatedHue ((1.0f - level) * 0.1f)
                                .withMultipliedAlpha (1.0f - std::abs (2.0f * proportion - 1.0f));

        fill.addColour (1.0f - proportion,
                        colour.interpolatedWith (juce::Colours::red, isWriting (*player) ? 0.5f : 0.0f));
        // Silence lies on the middle line and a display level of 1 reaches the top. The lower half
        // mirrors this with 1 plus the level.
        outline.lineTo ((float) x, middle * (1.0f - toDisplayLevel (level)));
    }

    for (int x = 2; x < width; ++x)
        outline.lineTo ((float) x, middle * (1.0f + toDisplayLevel (levelAt (x, 1))));

    outline.closeSubPath();

    // Leaves 4 pixels at each side and makes way for the navigator's strip. At height 200 with a
    // strip of 50, the vertical scale is 167 / 200 and the shift -8.5, so the middle line moves
    // from 100 to 75, the centre of the 150 pixels above the strip. Without a strip, 0 to 200
    // becomes 4 to 196.
    const auto stripHeight = navigator->isVisible() ? (float) navigator->getHeight() : 0.0f;
    const auto height = (float) getHeight();
    outline.applyTransform (juce::AffineTransform::scale ((float) (width - 8) / (float) width,
                                                          (height - 8.0f - stripHeight / 2.0f) / height)
                                .translated (4.0f, 4.0f - stripHeight / 4.0f));
}

// The record position wins when the player both records and plays. A head exactly on either edge
// counts as outside.
float WaveformViewer::getPlayPos_X() const
{
    if (! hasClip() || ! (player->isPlaying() || player->isRecording()))
        return -1.0f;

    const auto head = player->isRecording() ? player->getRecordPosition() : player->getPlayPosition();
    const auto proportion = window.getProportionOf ((float) (head / player->getClipLength()));
    return proportion > 0.0f && proportion < 1.0f ? proportion * (float) getWidth() : -1.0f;
}

// Adds its values after those already in the frame. An emptied outline is among them, so clearing
// it is enough to bring about a repaint.
void WaveformViewer::describeFrame (FrameContent& frame) const
{
    // While the player plays, writes, loads or is scrubbed, each frame is a new one.
    const auto isBusy = player != nullptr
                        && (player->isPlaying() || isWriting (*player) || player->isDownloading()
                            || player->isLoadingOrSaving() || isHeld || scrubTarget.has_value());

    // NaN is unequal even to itself, so a frame holding it never matches the one before.
    frame.insert (frame.end(), { isBusy ? std::numeric_limits<double>::quiet_NaN() : 0.0, (double) (player != nullptr),
                                 hasClip() ? (double) player->getClipLength() : 0.0, (double) outline.isEmpty(),
                                 window.start, window.width, (double) dragIsHovering });
}

// Below 70 wide or 10 high nothing is drawn, up to 30 high the compact bar is used, and above that
// the full view. The null test here also covers the compact and empty painters, which use the
// player without asking.
void WaveformViewer::paint (juce::Graphics& g)
{
    if (getWidth() < narrowestPainted || getHeight() < 10 || player == nullptr)
        return;

    refreshColors();

    if (getHeight() <= tallestCompact)
        return paintCompact (g);

    g.fillAll (findColour (Palette::backgroundDark));

    if (hasClip())
        paintClip (g);
    else
        paintEmpty (g);
}

void WaveformViewer::paintCompact (juce::Graphics& g) const
{
    const auto area = getLocalBounds().toFloat();
    const auto diameter = 0.75f * area.getHeight();
    // The position is divided by the length only while playing; otherwise the knob rests at the
    // left.
    const auto progress =
        player->isPlaying() ? juce::jlimit (0.0, 1.0, player->getPlayPosition() / player->getClipLength()) : 0.0;

    g.setColour (juce::Colours::grey);
    g.fillRoundedRectangle (area.withSizeKeepingCentre (area.getWidth() - 10.0f, 4.0f), 2.0f);
    g.setColour (juce::Colours::white);
    // The travel is the width less the knob, so it stays inside at both ends. In an area of 200 by
    // 20 the knob is 15 wide, and half way its left edge is at 92.5.
    g.fillEllipse ((float) progress * (area.getWidth() - diameter), area.getCentreY() - diameter / 2.0f, diameter,
                   diameter);
}

void WaveformViewer::paintEmpty (juce::Graphics& g) const
{
    if (player->isDownloading())
    {
        // A wedge that grows clockwise from the top: a progress of 0.25 fills a quarter of the
        // circle.
        juce::Path pie;
        pie.addPieSegment (getLocalBounds().toFloat().withSizeKeepingCentre (40.0f, 40.0f), 0.0f,
                           player->getDownloadProgress() * juce::MathConstants<float>::twoPi, 0.0f);
        g.setColour (findColour (Palette::text));
        g.fillPath (pie);
    }
    else
    {
        g.setColour (findColour (Palette::text).withAlpha (0.5f));
        g.setFont (compat::makeFont (11.0f, juce::Font::italic));
        // Centred in the lower half, because the load button of an empty player sits just above
        // the middle.
        g.drawText (player->isLoadingOrSaving() ? "... loading ..." : "drop audio here",
                    getLocalBounds().withTrimmedTop (getHeight() / 2), juce::Justification::centred);
    }

    paintEdges (g);
}

void WaveformViewer::paintEdges (juce::Graphics& g) const
{
    if (! dragIsHovering)
        return;

    g.setColour (juce::Colours::greenyellow);
    g.drawRect (getLocalBounds(), 2);
}

// The head's line goes beneath the waveform and its glow on top. The head's position is read once,
// so both are drawn at the same place.
void WaveformViewer::paintClip (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto headX = getPlayPos_X();

    if (headX >= 0.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.66f));
        g.drawVerticalLine ((int) headX, 0.0f, area.getHeight());
    }

    // This call must come before fill, outline and baseColour are used, as it may rebuild all
    // three.
    if (! getOutline().isEmpty())
    {
        g.setGradientFill (fill);
        g.fillPath (outline);
        g.drawHorizontalLine (getHeight() / 2, 4.0f, area.getWidth() - 8.0f);

        const auto edge = baseColour.withBrightness (0.7f).withSaturation (0.4f);
        g.setGradientFill ({ edge, area.getCentre(), edge.withRotatedHue (0.1f).withMultipliedBrightness (0.4f),
                             area.getRelativePoint (0.25f, 1.0f), true });
        g.strokePath (outline, juce::PathStrokeType (1.2f));
    }

    auto title = player->getTrackTitle();

    if (title.isEmpty())
        title = player->getClip().getFile().getFileNameWithoutExtension();

    g.setColour (findColour (Palette::text).withAlpha (0.5f));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    // A trailing "_p" is left out, so "Kick_p" is shown as "Kick".
    g.drawText (title.dropLastCharacters (title.endsWith ("_p") ? 2 : 0), 5, getHeight() - 20, 2 * getWidth() / 3, 20,
                juce::Justification::centredLeft, true);

    if (headX >= 0.0f)
        paintGlow (g, headX);

    paintShine (g, this);
}

// Draws the light behind the head, its length and direction set by the speed. It fills outline
// directly, so it relies on paintClip having built it earlier in the same frame.
void WaveformViewer::paintGlow (juce::Graphics& g, float headX) const
{
    using namespace juce::Colours;
    const auto* deck = player->getLinkedTurntable();
    // At speed 1 without a linked deck the trail is 10 pixels. A negative speed makes it negative,
    // which puts the light to the right of the head.
    const auto trail = 10.0f * player->getCurrentSpeed() * (deck != nullptr ? deck->getLastSpeed() : 1.0f);
    const auto writes = isWriting (*player);
    const auto followsEnvelope =
        player->getPlayMode() != SamplePlayer::PlayMode::Loop && ! player->isTrack() && ! writes;
    // A value of 1 means full strength. Loops, tracks and writing use it, so the red of a
    // recording keeps its hue and does not fade with the envelope.
    const auto envelope = followsEnvelope ? player->getEnvelope().getCurrentEnvelopValue() : 1.0f;
    const auto level = std::min (player->outNode.getOutputLevel (-1), 1.0f);
    const auto playing = yellowgreen.withRotatedHue (trail / 200.0f).withMultipliedBrightness (0.4f + 0.6f * level);
    const auto colour = (writes ? red : playing.withAlpha (0.4f))
                            .withRotatedHue ((1.0f - envelope) * 0.3f)
                            .withMultipliedAlpha (envelope);
    const auto height = (float) getHeight();

    if (trail < 2.0f)
    {
        g.setColour (colour);
        g.drawLine (headX, 0.0f, headX, height, 2.0f);
    }

    // A head that hardly moves gets no trail, as the gradients below would have almost no length.
    if (std::abs (trail) < 0.5f)
        return;

    g.setGradientFill (juce::ColourGradient::horizontal (colour.withAlpha (0.0f), headX - trail, colour, headX));
    // The minimum gives the left edge for both directions. With the head at 100, a trail of 10
    // covers 80 to 100 and a trail of -10 covers 100 to 120.
    g.fillRect (std::min (headX, headX - 2.0f * trail), 0.0f, 2.0f * std::abs (trail), height);

    const auto spark = writes ? orangered.withAlpha (envelope) : blanchedalmond.withAlpha (0.66f);
    auto wake =
        juce::ColourGradient::horizontal (spark.withAlpha (0.0f), headX - 4.0f * trail, spark.withAlpha (0.0f), headX);
    // The spark peaks just behind the head and fades out over four trails: for a trail of 10, the
    // peak is 0.4 pixels back and the light ends at 40. Filling the outline keeps it within the
    // waveform.
    wake.addColour (0.99, spark);
    g.setGradientFill (wake);
    g.fillPath (outline);
}
} // namespace spinroll
