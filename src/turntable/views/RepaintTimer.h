#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace spinroll
{
/** Repaints a view at a fixed interval, for a display that needs fewer frames than the vertical blank gives. A view
    that says what its frames show is repainted only when that changes; repaints for any other reason go on as before.
*/
class RepaintTimer : private juce::Timer
{
public:
    /** The numbers that a frame is painted from. */
    using FrameContent = std::vector<double>;

    RepaintTimer (juce::Component& viewToRepaint, int intervalMs, std::function<void (FrameContent&)> describe = {})
        : view (viewToRepaint), describeFrame (std::move (describe))
    {
        startTimer (intervalMs);
    }

private:
    void timerCallback() override
    {
        // A tick that would show nothing new is skipped, as the animated views skip such frames.
        if (describeFrame != nullptr)
        {
            nextFrame.clear();
            describeFrame (nextFrame);

            if (nextFrame == shownFrame)
                return;

            std::swap (nextFrame, shownFrame);
        }

        view.repaint();
    }

    juce::Component& view;
    std::function<void (FrameContent&)> describeFrame;
    FrameContent shownFrame, nextFrame;
};
} // namespace spinroll
