#pragma once

#include "sampler/SamplePlayer.h"

namespace spinroll
{
/** The part of a clip that spans a view, in fractions of the clip. */
struct ClipWindow
{
    float start = 0.0f, width = 1.0f;

    float getFractionAt (float x, int viewWidth) const noexcept
    {
        return start + width * x / (float) std::max (1, viewWidth);
    }

    /** 0 at the view's left edge and 1 at its right. */
    float getProportionOf (float fraction) const noexcept { return (fraction - start) / width; }
};

/** The marker of one hot cue on a waveform. A drag moves the cue, and Delete or Backspace clears it. */
class PositionIndicator : public juce::Component
{
public:
    explicit PositionIndicator (int cueIndex);

    void setSamplePlayer (SamplePlayer* newPlayer) { player = newPlayer; }
    void setSelected (bool shouldBeSelected);

    /** Places the marker in its parent, or hides it when its cue is unset or outside the window. */
    void checkLocation (ClipWindow);

    std::function<void()> onClick;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    const int cue;
    juce::WeakReference<SamplePlayer> player;
    ClipWindow window;
    bool selected = false;
};
} // namespace spinroll
