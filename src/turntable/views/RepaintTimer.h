#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** Repaints a view at a fixed interval, for a display that needs fewer frames than the vertical blank gives. */
class RepaintTimer : private juce::Timer
{
public:
    RepaintTimer (juce::Component& viewToRepaint, int intervalMs) : view (viewToRepaint) { startTimer (intervalMs); }

private:
    void timerCallback() override { view.repaint(); }

    juce::Component& view;
};
} // namespace spinroll
