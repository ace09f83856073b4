#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spinroll::test
{
/** Makes the message loop read a window's waiting events. Under X11, events that arrive while JUCE waits for a reply
    stay in Xlib's queue until something else reaches the connection, so this sends something.
*/
void wakeEventReaderOf (void* nativeWindow);

/**
    The pointer as the X server itself moves and presses it, like a mouse: its events reach the windows through the
    window system and JUCE's own event loop, rather than straight into a peer. Each call returns once the server has
    sent the event to the window's program. Under X11 only; elsewhere `isAvailable` is false.
*/
class ServerPointer
{
public:
    ServerPointer();
    ~ServerPointer();

    bool isAvailable() const noexcept { return display != nullptr; }

    /** In the screen's physical pixels. */
    void moveTo (juce::Point<int> screenPosition);
    void pressLeft();
    void releaseLeft();

private:
    void* display = nullptr;

    ServerPointer (const ServerPointer&) = delete;
    ServerPointer& operator= (const ServerPointer&) = delete;
};
} // namespace spinroll::test
