#pragma once

#include "effect_ui/graphs/DynamicsScale.h"

namespace spinroll
{
/** The fading cloud of the levels that have passed through a transfer curve, with a heat strip for the input at the
    left edge and one for the output at the right. It reads a history's two point queues. Message thread.
*/
class CurveTrail
{
public:
    struct Style
    {
        float dotAlpha;
        float heatLeftPerPoint;
        float heatHueTurn; ///< at full heat

        /** The turn of hue of a dot at a place on the view. */
        std::function<float (juce::Point<float>)> getHueTurn;

        /** Shows the trail that the frame before finished, in place of the one just drawn. */
        bool showsPreviousFrame = false;

        /** Of the copy that shrinks the trail each frame. */
        juce::Graphics::ResamplingQuality shrinkQuality = juce::Graphics::mediumResamplingQuality;
    };

    CurveTrail (const juce::Component& owner, LevelHistory& source, Style look);

    /** Moves on by one frame, and covers the whole view. */
    void paint (juce::Graphics& g);

    /** From the view's resized(). The trail is stretched to the new size, unless that is too small to draw in. */
    void resized();

    /** Where on the view the newest dot lies. Empty until there has been one. */
    std::optional<juce::Point<float>> getNewestPoint() const noexcept { return newestPoint; }

private:
    static constexpr int mostPointsPerFrame = 512;
    static constexpr int numHeatCells = 60;

    using HeatStrip = std::array<float, numHeatCells>;

    void fade (juce::Graphics& g);
    void paintNewPoints (juce::Graphics& g);
    void warm (HeatStrip& strip, float decibels) const;
    void paintStrip (juce::Graphics& g, const HeatStrip& strip, float x) const;

    const juce::Component& view;
    const LockFreeQueue::Ptr inputQueue, outputQueue;
    const Style style;

    /** The trail finished by the last frame, and the one that this frame draws. */
    juce::Image front { juce::Image::ARGB, 400, 400, true }, back { juce::Image::ARGB, 400, 400, true };
    HeatStrip inputHeat {}, outputHeat {};
    std::optional<juce::Point<float>> newestPoint;
};
} // namespace spinroll
