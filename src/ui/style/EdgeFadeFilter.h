#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MySharedData;

/** A component effect that fades the four edges of the picture to transparent. */
class EdgeFadeFilter : public juce::ImageEffectFilter
{
public:
    EdgeFadeFilter();
    ~EdgeFadeFilter() override;

    /** The width of the fade as a fraction of the shorter side. It is never wider than 40 pixels. */
    void setFadeFraction (float fraction) noexcept { fadeFraction = fraction; }

    void applyEffect (juce::Image& image, juce::Graphics& g, float scaleFactor, float alpha) override;

private:
    void rebuildMask (int width, int height);

    float fadeFraction = 0.03f;
    float maskFraction = 0.0f;
    juce::Image mask;
    juce::SharedResourcePointer<MySharedData> sharedData;
};
} // namespace spinroll
