#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{

/** Lets the clicks on a window of the desktop that asked for windowIgnoresMouseClicks reach the window beneath it.

    X11 hands a click that a window does not take to that window's parents, which for a window of the desktop is the
    root, never to the window that lies below it; JUCE only leaves the window's clicks unselected, so on Linux a click
   on a tooltip or a passing message is lost. Giving the window an empty input region lets X11 deliver the click to the
    window under the pointer, as the flag promises. Elsewhere this does nothing.

    Message thread. The window is set up again whenever it gets a new peer.
*/
class ClickThrough : private juce::ComponentMovementWatcher
{
public:
    explicit ClickThrough (juce::Component& windowToWatch);

    /** True when the window's input region is empty; false with no peer or no X11 display. For the tests. */
    static bool passesClicks (juce::Component& window);

private:
    void componentPeerChanged() override;
    void componentMovedOrResized (bool, bool) override {}
    void componentVisibilityChanged() override;
    using juce::ComponentMovementWatcher::componentVisibilityChanged;

    juce::Component& window;
    void* shapedWindow = nullptr;
};

/** The desktop's tooltip, whose clicks reach what lies beneath it. */
class ClickThroughTooltipWindow : public juce::TooltipWindow
{
public:
    ClickThroughTooltipWindow() = default;

private:
    ClickThrough clickThrough { *this };
};

} // namespace spinroll
