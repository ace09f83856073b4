/*
 * Each paint builds the next frame of the trail from the last one. The finished image in front is
 * dimmed and copied into back a little smaller, the points waiting in the two queues are added as
 * dots, and the heat strips go on top. One of the images is shown and the two are swapped, so
 * front holds the finished trail again when the next frame starts.
 */
#include "effect_ui/graphs/CurveTrail.h"

#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
// Both act per painted frame, not per second: after 22 frames a dot keeps about a tenth of its
// alpha, as 0.9 to the power of 22 is 0.098.
constexpr float alphaLeftPerFrame = 0.9f, scalePerFrame = 0.995f;
constexpr float dotSize = 4.0f, stripWidth = 4.0f;
constexpr int smallestSide = 30;
} // namespace

CurveTrail::CurveTrail (const juce::Component& owner, LevelHistory& source, Style look)
    : view (owner),
      inputQueue (source.detectorPointQueue),
      outputQueue (source.shapedPointQueue),
      style (std::move (look))
{
}

void CurveTrail::paint (juce::Graphics& g)
{
    if (view.getLocalBounds().isEmpty())
        return;

    {
        juce::Graphics trail (back);
        fade (trail);
        paintNewPoints (trail);
        paintStrip (trail, inputHeat, 0.0f);
        paintStrip (trail, outputHeat, (float) view.getWidth() - stripWidth);
    }

    g.setOpacity (1.0f);
    g.drawImage (style.showsPreviousFrame ? front : back, view.getLocalBounds().toFloat());
    std::swap (front, back);
}

void CurveTrail::resized()
{
    if (std::min (view.getWidth(), view.getHeight()) < smallestSide)
        return;

    for (auto* image : { &front, &back })
        if (image->getBounds() != view.getLocalBounds())
            *image = image->rescaled (view.getWidth(), view.getHeight(), juce::Graphics::mediumResamplingQuality);
}

void CurveTrail::fade (juce::Graphics& g)
{
    // The last frame's trail, fainter and drawn in towards a point low in the middle.
    front.multiplyAllAlphas (alphaLeftPerFrame);
    // back still holds the trail of two frames ago, which would show through the copy.
    back.clear (back.getBounds());

    const auto [w, h] = getSizeOf (view);
    g.setImageResamplingQuality (style.shrinkQuality);
    g.drawImageTransformed (front, juce::AffineTransform::scale (scalePerFrame, scalePerFrame, 0.5f * w, 0.9f * h));
}

void CurveTrail::paintNewPoints (juce::Graphics& g)
{
    // The queues are read as pairs, so both must give up the same number of values. With 700
    // waiting in the shorter one, 188 are discarded from each and 512 are read.
    const auto numReady = std::min (inputQueue->getNumReady(), outputQueue->getNumReady());
    const auto count = std::min (numReady, mostPointsPerFrame);
    std::array<float, mostPointsPerFrame> inputs, outputs;

    for (const auto& [queue, levels] :
         { std::pair { inputQueue.get(), inputs.data() }, { outputQueue.get(), outputs.data() } })
    {
        queue->discard (numReady - count);
        queue->readFrom (levels, count);
    }

    const auto accent = view.findColour (Palette::accent);

    for (int i = 0; i < count; ++i)
    {
        const auto inputDb = LevelHistory::toDecibels (inputs[(size_t) i], 0.0f);
        const auto outputDb = LevelHistory::toDecibels (outputs[(size_t) i], 0.0f);
        // From 0 for the oldest point to 1 for the newest. A lone point counts as the newest,
        // which avoids dividing by zero.
        const auto newness = count > 1 ? (float) i / (float) (count - 1) : 1.0f;

        warm (inputHeat, inputDb);
        warm (outputHeat, outputDb);
        newestPoint = dynamicsScale::getPointOf (inputDb, outputDb, view);

        g.setColour (accent.withAlpha (style.dotAlpha * (0.9f + 0.1f * newness))
                         .withRotatedHue (style.getHueTurn (*newestPoint)));
        g.fillEllipse (juce::Rectangle (dotSize, dotSize).withCentre (*newestPoint));
    }
}

void CurveTrail::warm (HeatStrip& strip, float decibels) const
{
    juce::FloatVectorOperations::multiply (strip.data(), style.heatLeftPerPoint, strip.size());
    // The floor heats the first cell and 0 dB the last. A quarter of the way to the floor in
    // decibels the depth is 0.397, so the index is 0.603 * 59, cut to 35.
    strip[(size_t) ((1.0f - dynamicsScale::getDepthOf (decibels)) * (numHeatCells - 1))] = 1.0f;
}

void CurveTrail::paintStrip (juce::Graphics& g, const HeatStrip& strip, float x) const
{
    const auto accent = view.findColour (Palette::accent);
    const auto colourOf = [&] (float heat)
    { return accent.withAlpha (heat).withRotatedHue (style.heatHueTurn * heat); };
    const auto height = (float) view.getHeight();
    auto gradient = juce::ColourGradient::vertical (colourOf (strip.front()), height, colourOf (0.0f), 0.0f);

    for (size_t cell = 1; cell < strip.size(); ++cell)
        gradient.addColour ((double) cell / numHeatCells, colourOf (strip[cell]));

    g.setGradientFill (gradient);
    g.fillRect (x, 0.0f, stripWidth, height);
}
} // namespace spinroll
