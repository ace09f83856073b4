#pragma once

#include "ui/style/SyncRepaintComponent.h"

#include <vector>

namespace spinroll
{
class FFTProcessor;

/** The four sides of a view, for getBevelPath(). */
enum class Edge
{
    top,
    right,
    bottom,
    left
};

/** The bevel strip along one edge of a component, shifted by a fraction of a pixel away from the monitor's centre. */
juce::Path getBevelPath (juce::Component* component, Edge edge);

/** An analyser's mel spectrum as a rainbow line over a fading trail that drifts up and to the right. It greys out when
    no audio has arrived for a while. The analyser must outlive it; a null one shows nothing. Message thread only.
*/
class FFTGraphView : public SyncRepaintComponent
{
public:
    explicit FFTGraphView (FFTProcessor* analyserToShow);

    /** How much of the trail's opacity is kept from one frame to the next, give or take a tenth. */
    void setFadeMultiple (float multiple) noexcept { fadeMultiple = multiple; }

    /** The colours of the line and the trail, from left to right. */
    juce::ColourGradient gradient;
    float fadeMultiple = 0.9f;

    /** Shows how the second signal of the analyser differs from the first, about a line through the middle. */
    bool showDifference = false;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override { resized(); }

private:
    static constexpr float fadeMaximum = 100.0f;

    bool canUpdate() const;
    void update();
    void takeBands();
    void holdPeaks();
    void buildLine();
    void followActivity();
    void fadeTrail();
    void drawIntoTrail();

    FFTProcessor* const analyser;
    juce::Image trail { juce::Image::ARGB, 500, 300, true };
    std::vector<float> bands, heldBands;
    juce::Path path;
    bool active = false, pathReady = false;
    float fadeLevel = 0.0f;
    double lastUpdateTime = 0.0;
    juce::Random& random = juce::Random::getSystemRandom();
};

} // namespace spinroll
