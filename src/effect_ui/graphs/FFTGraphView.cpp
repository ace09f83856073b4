/*
 * Turns an analyser's mel bands into a line and leaves a drifting, fading trail behind it.
 * Everything is driven from paint(): when an update is due, the bands are fetched, their gaps
 * filled, their peaks held and the line rebuilt. Each paint that has a line then ages the trail
 * image and draws the line into it, even if the line itself has not changed. The line and the
 * trail share the trail image's coordinates and one gradient. The bevel path for component edges
 * is made here too, independently of the view.
 */
#include "effect_ui/graphs/FFTGraphView.h"

#include "dsp/FFTProcessor.h"
#include "dsp/MelFilterBank.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr float updatesPerSecond = 40.0f;
constexpr juce::uint32 activeForMs = 100;
// Steps of fadeLevel per painted frame, on a scale up to fadeMaximum: 10 frames from nothing to
// full, 20 frames back.
constexpr float fadeInStep = 10.0f, fadeOutStep = 5.0f;
constexpr float peakFallPerUpdate = 0.4f;
constexpr float lineThickness = 1.2f;
constexpr float bottomGlowHeight = 6.0f;
constexpr int smoothingReach = 2;
constexpr int fewestBands = 256, mostBands = 2048;
constexpr int smallestTrail = 20, smallestPainted = 50;

const juce::Colour purple { 0xff800080 };

juce::ColourGradient makeRainbow (juce::Colour background, float width)
{
    // The brightness is moved away from the background's and kept at 0.2 or more: a background of
    // 0.1 gives 0.7 * 0.8 + 0.2 = 0.76.
    const auto base =
        purple.withSaturation (0.7f).withBrightness (std::fmod (background.getBrightness() + 0.6f, 1.0f) * 0.8f + 0.2f);

    juce::ColourGradient rainbow (base.withAlpha (0.0f), 0.0f, 0.0f, base.withRotatedHue (0.95f).withAlpha (0.0f),
                                  width, 0.0f, false);

    for (const auto stop : { 0.2f, 0.4f, 0.6f, 0.8f })
        rainbow.addColour (stop, base.withRotatedHue (stop));

    return rainbow;
}

/** Gives each run of empty bands the straight line between its neighbours, or the one neighbour it has. */
void fillEmptyBands (std::vector<float>& bands)
{
    const auto n = bands.size();

    for (size_t start = 0; start < n; ++start)
    {
        if (bands[start] != emptyMelBand)
            continue;

        auto end = start;

        while (end < n && bands[end] == emptyMelBand)
            ++end;

        const bool hasBelow = start > 0, hasAbove = end < n;
        // If the whole spectrum is empty there is no neighbour on either side, and the run becomes
        // 0.
        const auto below = hasBelow ? bands[start - 1] : 0.0f;
        const auto above = hasAbove ? bands[end] : 0.0f;

        for (auto k = start; k < end; ++k)
        {
            // Two empty bands between 1 and 4 lie at 1/3 and 2/3 of the way, and become 2 and 3.
            if (hasBelow && hasAbove)
                bands[k] = juce::jmap ((float) (k - start + 1), 0.0f, (float) (end - start + 1), below, above);
            else
                bands[k] = hasBelow ? below : above;
        }

        // The loop's own increment then passes over the band at end, which is known to be filled.
        start = end;
    }
}

// Stops at zero instead of crossing it: with a step of 0.4, -1 becomes -0.6 and 0.3 becomes 0.
float movedTowardsZero (float value, float step) noexcept
{
    return value > 0.0f ? std::max (value - step, 0.0f) : std::min (value + step, 0.0f);
}
} // namespace

juce::Path getBevelPath (juce::Component* component, Edge edge)
{
    juce::Path strip;

    if (component == nullptr)
        return strip;

    // The strip is built in the component's own units, so the screen size is divided by the scale.
    // A scale of zero or less counts as 1.
    const auto screen = component->getScreenBounds().toFloat();
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (component);
    const auto s = scale > 0.0f ? scale : 1.0f;
    const auto width = screen.getWidth() / s, height = screen.getHeight() / s;

    if (edge == Edge::top || edge == Edge::bottom)
    {
        // A strip 4 units thick, centred on the edge. Its ends are cut at 45 degrees, so that the
        // strips of neighbouring edges meet at the corners.
        strip.addQuadrilateral (-2.0f, -2.0f, width + 2.0f, -2.0f, width - 2.0f, 2.0f, 2.0f, 2.0f);

        if (edge == Edge::bottom)
            strip.applyTransform (juce::AffineTransform::verticalFlip (height));
    }
    else
    {
        strip.addQuadrilateral (-2.0f, -2.0f, -2.0f, height + 2.0f, 2.0f, height - 2.0f, 2.0f, 2.0f);

        if (edge == Edge::right)
            strip.applyTransform (
                juce::AffineTransform::rotation (juce::MathConstants<float>::pi, width / 2.0f, height / 2.0f));
    }

    if (screen.getWidth() > 0.0f)
    {
        const auto monitor = getMonitorAreaOf (*component).getCentre().toFloat();
        // At a scale of 1, a component 600 wide whose centre is 300 to the right of the monitor's
        // is shifted 0.5 to the left. The width divides both directions.
        strip.applyTransform (
            juce::AffineTransform::translation (-(screen.getX() / s + width / 2.0f - monitor.x) / screen.getWidth(),
                                                -(screen.getY() / s + height / 2.0f - monitor.y) / screen.getWidth()));
    }

    return strip;
}

FFTGraphView::FFTGraphView (FFTProcessor* analyserToShow) : analyser (analyserToShow)
{
    gradient = makeRainbow (findColour (Palette::backgroundDark), (float) trail.getWidth());
    setWantsKeyboardFocus (false);
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    installEdgeFade (0.035f);
    // Comes last because it calls resized(), which gives the bands their first size and fits the
    // trail and the gradient.
    setSize (300, 300);
}

void FFTGraphView::resized()
{
    if (getWidth() > smallestTrail && getHeight() > smallestTrail)
        trail = trail.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality);

    // About one band per pixel of width, within the limits: a view 300 wide has 300 bands, one 100
    // wide still has 256.
    const auto numBands = (size_t) std::clamp (getWidth(), fewestBands, mostBands);
    bands.resize (numBands);
    heldBands.resize (numBands);

    gradient.point1 = { 0.0f, 0.0f };
    gradient.point2 = { (float) trail.getWidth(), 0.0f };
}

bool FFTGraphView::canUpdate() const
{
    if (analyser == nullptr || trail.getWidth() < smallestTrail || trail.getHeight() < smallestTrail || ! isVisible()
        || bands.empty())
        return false;

    const auto fftSize = analyser->getFftSize();
    // Waits until a quarter of an FFT frame is queued, for example 512 of 2048.
    return fftSize > 0 && analyser->getNumReadyInQueue() >= fftSize / 4;
}

void FFTGraphView::update()
{
    if (! canUpdate())
        return;

    takeBands();
    fillEmptyBands (bands);
    holdPeaks();
    buildLine();
}

void FFTGraphView::takeBands()
{
    const auto numBands = (int) bands.size();
    const auto* values =
        showDifference ? analyser->getMelDiffSpec (numBands) : analyser->getMelSpectrum (numBands, true);

    // On null the bands keep the values of the update before, with their gaps already filled.
    if (values != nullptr)
        std::copy (values, values + numBands, bands.begin());
}

void FFTGraphView::holdPeaks()
{
    const auto n = (int) bands.size();

    for (int k = 0; k < n; ++k)
    {
        // The average covers five bands, and fewer at the ends: the first band is averaged over
        // itself and the two above it.
        const auto first = std::max (k - smoothingReach, 0), last = std::min (k + smoothingReach, n - 1);
        const auto smoothed =
            std::accumulate (bands.begin() + first, bands.begin() + last + 1, 0.0f) / (float) (last - first + 1);
        auto& held = heldBands[(size_t) k];

        // A difference has a sign, so the value further from zero wins and the held one sinks
        // towards zero from either side. A spectrum rises at once and falls by at most 0.4 an
        // update, so 3.0 goes to 2.6 in silence.
        if (showDifference)
            held = std::abs (smoothed) > std::abs (held) ? smoothed : movedTowardsZero (held, peakFallPerUpdate);
        else
            held = smoothed > held ? smoothed : std::max (held - peakFallPerUpdate, 0.0f);
    }
}

void FFTGraphView::buildLine()
{
    const auto width = (float) trail.getWidth(), height = (float) trail.getHeight();
    // A difference of 0 lies in the middle and 4 reaches the top. A spectrum value of 0 lies just
    // above the bottom, at 0.975 of the height, and 3.9 reaches the top.
    const auto toY = [this, height] (float value)
    { return showDifference ? height * (0.5f - 0.125f * value) : height * (0.975f - 0.25f * value); };

    path.clear();
    path.startNewSubPath (0.0f, 0.0f);
    path.startNewSubPath (0.0f, 1.0f);

    path.startNewSubPath (0.0f, height);
    path.lineTo (0.0f, toY (std::isfinite (heldBands.front()) ? heldBands.front() : 0.0f));

    const auto n = (float) heldBands.size();

    // Bands that are not finite are left out, and the line runs straight across them.
    for (size_t j = 0; j < heldBands.size(); ++j)
        if (std::isfinite (heldBands[j]))
            path.lineTo ((float) j / n * width, toY (heldBands[j]));

    path.lineTo (width, height);
    pathReady = true;
}

void FFTGraphView::followActivity()
{
    const auto sinceInput = juce::Time::getMillisecondCounter() - analyser->getLastProcessTime();
    active = sinceInput <= activeForMs;

    if (active && fadeLevel < fadeMaximum)
        fadeLevel += fadeInStep;
    else if (! active && fadeLevel > 0.0f)
        fadeLevel -= fadeOutStep;

    // The steps can overshoot, as when 95 rises to 105.
    fadeLevel = std::clamp (fadeLevel, 0.0f, fadeMaximum);
}

void FFTGraphView::fadeTrail()
{
    trail.multiplyAllAlphas (fadeMultiple + random.nextFloat() * 0.1f);

    // Whole pixels per frame: 3 for a view 600 wide, and no drift at all below 200.
    const auto drift = getWidth() / 200;
    const auto width = trail.getWidth(), height = trail.getHeight();

    if (drift > 0 && drift < width && drift < height)
    {
        trail.moveImageSection (drift, 0, 0, drift, width - drift, height - drift);
        // The move leaves the old pixels in the left columns and the bottom rows, which would
        // smear if they were not cleared.
        trail.clear ({ 0, 0, drift, height });
        trail.clear ({ 0, height - drift, width, drift });
    }

    if (! active)
        trail.desaturate();
}

void FFTGraphView::drawIntoTrail()
{
    juce::Graphics g (trail);
    g.setGradientFill (gradient);

    if (showDifference)
    {
        // Must follow setGradientFill(), since a new fill brings its own opacity.
        g.setOpacity (0.125f * fadeLevel / fadeMaximum);
        g.strokePath (path,
                      juce::PathStrokeType (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        return;
    }

    g.setOpacity (0.075f * fadeLevel / fadeMaximum);
    g.fillPath (path);

    const auto height = (float) trail.getHeight();
    const auto glow = findColour (Palette::backgroundDark);
    g.setGradientFill (juce::ColourGradient::vertical (glow.withAlpha (0.0f), height - bottomGlowHeight, glow, height));
    g.fillRect (0.0f, height - std::min (bottomGlowHeight, height), (float) trail.getWidth(),
                std::min (bottomGlowHeight, height));
}

void FFTGraphView::paint (juce::Graphics& g)
{
    refreshColors();

    if (getWidth() < smallestPainted || getHeight() < smallestPainted || ! isShowing())
        return;

    const auto now = SyncRepaintProxy::now();

    // At most one timed update every 25 ms. A paint that comes sooner updates only if a repaint
    // was due, and otherwise reuses the line.
    if (now - lastUpdateTime >= 1.0 / updatesPerSecond)
    {
        lastUpdateTime = now;
        takeRepaintDue();
        update();
    }
    else if (takeRepaintDue())
    {
        update();
    }

    // followActivity() uses the analyser without a check of its own.
    if (! pathReady || analyser == nullptr)
        return;

    followActivity();
    fadeTrail();

    if (fadeLevel > 0.0f)
        drawIntoTrail();

    if (const auto bounds = path.getBounds(); bounds.getWidth() > 0.0f && bounds.getHeight() > 0.0f)
    {
        g.setGradientFill (gradient);
        g.strokePath (path,
                      juce::PathStrokeType (lineThickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
        g.drawImageAt (trail, 0, 0);
    }
}

juce::Component* FFTProcessor::createNativeUI()
{
    // The caller takes ownership of the view, which keeps a plain pointer to this processor.
    return new FFTGraphView (this);
}

} // namespace spinroll
