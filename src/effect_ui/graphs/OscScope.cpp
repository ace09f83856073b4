/*
 * Paints a ring of recent output samples as a scope trace over fading copies of earlier frames.
 * Each paint pulls the waiting samples into history, builds a path from oldest to newest, and
 * draws it into one of two images on top of the other, dimmed one. The images then swap roles, so
 * the frame just shown becomes the next one's trail. The steps in paint must keep this order, as
 * each uses what the one before it left in the members.
 */
#include "effect_ui/graphs/OscScope.h"

#include "core/InternalPlugin.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int initialWidth = 500, initialHeight = 100;

/** The trace never spans less than this either side of the middle, so quiet signals keep their scale. */
constexpr float leastExtent = 1.4f;
constexpr float trailFade = 0.9f;
constexpr float strokeWidth = 1.1f;

juce::Image makeClearImage()
{
    return { juce::Image::ARGB, initialWidth, initialHeight, true };
}
} // namespace

OscScope::OscScope (InternalPlugin* processorToShow)
    : processor (processorToShow), images { makeClearImage(), makeClearImage() }
{
    // The ring has its full length from the start, because buildTrace reads it with unchecked
    // indices. The two images come from separate calls, since copies of one juce::Image would
    // share their pixels.
    history.insertMultiple (0, 0.0f, historyLength);
    installEdgeFade();
}

OscScope::~OscScope() = default;

void OscScope::resized()
{
    if (getWidth() < leastImageSize || getHeight() < leastImageSize)
        return;

    // Both images change together, so the old frame still lines up with the new one, and the trail
    // survives the resize.
    for (auto& image : images)
        image = image.rescaled (getWidth(), getHeight(), juce::Graphics::mediumResamplingQuality);
}

void OscScope::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::backgroundDark));

    if (processor == nullptr)
        return;

    readNewSamples();

    if (! buildTrace())
        return;

    drawTrace (getLoudness());
    g.drawImageAt (currentImage(), 0, 0);
    // The swap comes after the drawing. A paint that returned early has drawn no frame, so it
    // leaves the roles as they were.
    useSecondImage = ! useSecondImage;
    paintShine (g, this);
}

void OscScope::readNewSamples()
{
    const LockFreeQueue::Ptr queue = processor->outNode.getLevelQueue (0);

    // The index moves on by the count read and wraps: 990 with 30 new samples becomes 20. It then
    // points at the oldest sample, where buildTrace begins.
    if (queue != nullptr && queue->getNumReady() > 0)
        writeIndex = (writeIndex + queue->readToArray (&history, writeIndex)) % historyLength;
}

bool OscScope::buildTrace()
{
    trace.clear();
    // These two lone points draw nothing but widen the bounds to at least 2.8. In an image 100
    // high the trace gets 90 rows, so one unit is about 32 pixels until a sample goes beyond 1.4.
    trace.startNewSubPath (0.0f, leastExtent);
    trace.startNewSubPath (0.0f, -leastExtent);
    trace.startNewSubPath (0.0f, history.getUnchecked (writeIndex));

    for (int i = 1; i < historyLength; ++i)
        trace.lineTo (static_cast<float> (i), history.getUnchecked ((writeIndex + i) % historyLength));

    const auto bounds = trace.getBounds();

    // A sample that is not finite would spoil the scaling, so the frame is dropped and paint
    // leaves just the background.
    if (! std::isfinite (bounds.getWidth()) || ! std::isfinite (bounds.getHeight()) || bounds.getWidth() < 0.01f)
        return false;

    const auto& image = currentImage();
    const auto imageHeight = static_cast<float> (image.getHeight());
    const auto area =
        juce::Rectangle<float> (0.0f, 0.05f * imageHeight, static_cast<float> (image.getWidth()), 0.9f * imageHeight);
    trace.applyTransform (trace.getTransformToScaleToFit (area, false));
    return true;
}

float OscScope::getLoudness() const noexcept
{
    auto highest = 0.0f;

    for (const auto sample : history)
        highest = juce::jmax (highest, sample);

    return juce::jlimit (0.0f, 1.0f, highest);
}

void OscScope::drawTrace (float loudness)
{
    auto& previous = previousImage();
    auto& current = currentImage();
    // The fade builds up, because each frame holds the one before it: a trace ten frames old is
    // left with about 0.35 of its alpha.
    previous.multiplyAllAlphas (trailFade);
    current.clear (current.getBounds());

    const auto saturation = 0.1f + 0.9f * loudness;
    const auto inner = findColour (Palette::text)
                           .withRotatedHue (0.2f * loudness)
                           .withBrightness (0.5f + 0.5f * loudness)
                           .withSaturation (saturation);
    const auto outer =
        findColour (Palette::background).withMultipliedBrightness (0.5f + 0.5f * loudness).withSaturation (saturation);
    const auto middleY = static_cast<float> (current.getHeight() / 2);

    juce::Graphics g (current);
    g.drawImageAt (previous, 0, 0);
    // The gradient is radial, from the inner colour at the centre to the outer one at half the
    // image's width.
    g.setGradientFill (
        juce::ColourGradient (inner, static_cast<float> (current.getWidth() / 2), middleY, outer, 0.0f, middleY, true));
    g.strokePath (trace, juce::PathStrokeType (strokeWidth));
}

} // namespace spinroll
