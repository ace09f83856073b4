/*
 * Draws a stereo signal as one line per frame, laid under a turned and scaled copy of earlier
 * frames. refreshGraph() does the work of a frame: it takes the newest samples of both queues,
 * plots them into the back image, strokes the line and swaps the images. plotPoints() also updates
 * level, from which drawTrail() takes its colours, so it has to run first. The values that drift()
 * moves carry over from frame to frame.
 */
#include "ui/widgets/Goniometer.h"

#include "core/MySharedData.h"
#include "support/LockFreeQueue.h"

namespace spinroll
{
namespace
{
constexpr int leastSamplesPerFrame = 20;
constexpr int leastSize = 100;
constexpr float levelSmoothing = 0.004f;

/** Reads the newest count values of a queue, skipping the older surplus, so that both channels end at the same
    moment whatever the audio thread had pushed when the frame began. What the queue cannot supply is silence. */
void readNewest (LockFreeQueue& queue, std::vector<float>& samples, int count)
{
    samples.assign (static_cast<size_t> (count), 0.0f);
    queue.discard (queue.getNumReady() - count);
    queue.readFrom (samples.data(), count);
}

/** From 0 at -100 dB to 1 at full scale. */
float loudnessOf (float left, float right)
{
    // Two channels at 0.1 average to -20 dB, which gives 0.8. Silence comes out of
    // gainToDecibels() as -100 dB, not as minus infinity, and so gives 0.
    const auto decibels = juce::Decibels::gainToDecibels ((std::abs (left) + std::abs (right)) / 2.0f);
    return juce::jlimit (0.0f, 1.0f, 1.0f + decibels / 100.0f);
}

/** Far enough out to leave the picture, and safe to turn into a pixel position. */
float drawable (float sample)
{
    // A NaN would pass through jlimit(), and casting it to int is undefined, so it is drawn at the
    // centre.
    return std::isfinite (sample) ? juce::jlimit (-4.0f, 4.0f, sample) : 0.0f;
}
} // namespace

Goniometer::Goniometer (juce::ReferenceCountedObjectPtr<LockFreeQueue> left,
                        juce::ReferenceCountedObjectPtr<LockFreeQueue> right)
    : leftQueue (std::move (left)), rightQueue (std::move (right))
{
    setBaseColorShift (0.5f, 1.4f);
    setOpaque (true);
}

// Defined here because the header only declares LockFreeQueue, while releasing the queue pointers
// needs the whole type.
Goniometer::~Goniometer() = default;

void Goniometer::refreshGraph()
{
    if (leftQueue == nullptr || rightQueue == nullptr)
        return;

    // The left queue alone sets the length. Both buffers get exactly this many samples, so
    // plotPoints() can index them with one counter.
    const auto count = leftQueue->getNumReady();

    if (count < leastSamplesPerFrame)
        return;

    readNewest (*leftQueue, leftSamples, count);
    readNewest (*rightQueue, rightSamples, count);

    if (sharedData->getTransport().getCurrentBeat() == 1)
        drift();

    auto& image = getBackImage();
    image.multiplyAllAlphas (persistence);
    drawTrail (image, plotPoints (image, leftSamples.size()));
    swapImages();
}

void Goniometer::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::backgroundDark));
}

void Goniometer::resized()
{
    if (getWidth() >= leastSize && getHeight() >= leastSize)
        XY_Graph::resized();
}

void Goniometer::drift()
{
    const auto wander = [] (float& value, float step, float lowest, float highest)
    {
        value = juce::jlimit (lowest, highest,
                              value + juce::jmap (juce::Random::getSystemRandom().nextFloat(), -step, step));
    };

    wander (tilt, 0.01f, -0.05f, 0.05f);
    wander (zoom, 0.01f, 0.95f, 1.5f);
    // The upper limit stays below 1, so that old pixels fade in every frame.
    wander (persistence, 0.05f, 0.5f, 0.99f);
}

juce::Path Goniometer::plotPoints (juce::Image& image, size_t numPoints)
{
    const auto centre = image.getBounds().getCentre();
    // A full-scale sample lands halfway from the centre to the edge: in a 400 by 300 image, left =
    // 1 and right = 1 give the point (300, 225).
    const auto fullScale = centre.toFloat() / 2.0f;
    const auto ink = findColour (Palette::text).withAlpha (1.0f);
    juce::Path line;

    for (size_t i = 0; i < numPoints; ++i)
    {
        const auto left = drawable (leftSamples[i]), right = drawable (rightSamples[i]);
        const auto point =
            centre.translated (static_cast<int> (fullScale.x * left), static_cast<int> (fullScale.y * right));
        const auto loudness = loudnessOf (left, right);

        if (i == 0)
            line.startNewSubPath (point.toFloat());
        else
            line.lineTo (point.toFloat());

        // Points outside the image are ignored by setPixelAt().
        image.setPixelAt (point.x, point.y,
                          ink.withRotatedHue (loudness * 0.5f).withSaturation (0.4f + 0.6f * std::sqrt (loudness)));
        // Each sample closes 0.4 % of the gap, so about 63 % of a jump is made up in 250 samples.
        // As loudness lies between 0 and 1, level does too, which keeps the gradient stop in
        // drawTrail() between 0.4 and 0.6.
        level += (loudness - level) * levelSmoothing;
    }

    return line;
}

void Goniometer::drawTrail (juce::Image& image, const juce::Path& line)
{
    const auto centre = image.getBounds().toFloat().getCentre();
    const auto colour = findColour (Palette::text)
                            .withRotatedHue (level * 0.6f + 0.05f)
                            .withBrightness (0.25f + 0.75f * level)
                            .withSaturation (level);
    const auto outer = colour.withRotatedHue (0.1f);

    juce::Graphics g (image);
    g.setOpacity (0.7f);
    g.drawImageTransformed (
        getImage(), juce::AffineTransform::rotation (tilt * juce::MathConstants<float>::halfPi, centre.x, centre.y)
                        .scaled (zoom, zoom, centre.x, centre.y));

    juce::ColourGradient glow (colour.withAlpha (0.5f), centre, outer.withAlpha (0.1f), {}, true);
    glow.addColour (0.4 + 0.2 * level, outer.withAlpha (0.3f));
    g.setGradientFill (glow);
    g.strokePath (line, juce::PathStrokeType (2.4f));
}
} // namespace spinroll
