#pragma once

#include "ui/style/SyncRepaintComponent.h"

#include <array>

namespace spinroll
{
class InternalPlugin;

/** A free-running scope of the newest 1000 samples of a processor's first output channel, as its "out" strip passes
    them, over a trail of earlier frames that fades by a tenth a frame. Louder traces are brighter.

    It reads the strip's queue when it paints, so make one scope per processor: two would share the samples.
    The processor may be null; otherwise it must outlive the view. Message thread only.
*/
class OscScope : public SyncRepaintComponent
{
public:
    explicit OscScope (InternalPlugin* processorToShow);
    ~OscScope() override;

    static constexpr int historyLength = 1000;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    static constexpr int leastImageSize = 50;

    void readNewSamples();
    bool buildTrace();
    float getLoudness() const noexcept;
    void drawTrace (float loudness);

    juce::Image& currentImage() noexcept { return images[useSecondImage ? 1 : 0]; }
    juce::Image& previousImage() noexcept { return images[useSecondImage ? 0 : 1]; }

    InternalPlugin* processor;
    std::array<juce::Image, 2> images;
    bool useSecondImage = false;
    juce::Array<float> history;
    int writeIndex = 0;
    juce::Path trace;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscScope)
};

} // namespace spinroll
