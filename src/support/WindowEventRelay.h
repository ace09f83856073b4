#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/**
    Gets the window events that wait in Xlib's queue dispatched within a frame.

    JUCE's message loop on Linux reads the X connection only when its socket has something new to read. Whatever else
    reads that socket moves every event waiting on it into Xlib's queue: a query that waits for its reply (the pointer's
    position, the focus), and JUCE's own check for a finished paint, which it makes on every frame while one is out.
    The loop then sleeps with those events in the queue, and a press, a release or an expose acts only when something
    next arrives on the socket, such as the pointer moving. So once a frame, after the frame's own painting, this looks
    at the queue without reading the socket, and has JUCE dispatch whatever waits there, as if the socket had woken
    the loop. Elsewhere it does nothing.

    Message thread. Make it a member of a component that stays on screen, such as an editor.
*/
class WindowEventRelay : private juce::AsyncUpdater
{
public:
    explicit WindowEventRelay (juce::Component& componentOnScreen);
    ~WindowEventRelay() override;

    /** Dispatches the events that wait in the queue, and says whether there were any. */
    static bool dispatchQueuedEvents();

private:
    void handleAsyncUpdate() override { dispatchQueuedEvents(); }

    // The frame's painting comes after its listeners, so the look is left to a message of its own.
    juce::VBlankAttachment verticalBlank;

    JUCE_DECLARE_NON_COPYABLE (WindowEventRelay)
};
} // namespace spinroll
