/*
 * Talks to the X server over connections of its own, apart from JUCE's, to wake a window's event
 * reader and to act as a mouse. ServerPointer keeps its connection from constructor to destructor,
 * but only if the server has the XTest extension; otherwise display stays null and its calls do
 * nothing. Outside Linux the functions are empty.
 */
#include "support/WindowEvents.h"

#if defined(__linux__)
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#endif

namespace spinroll::test
{
void wakeEventReaderOf ([[maybe_unused]] void* nativeWindow)
{
#if defined(__linux__)
    if (auto* display = XOpenDisplay (nullptr))
    {
        // The last argument asks the server for an Expose event, here for a single pixel.
        XClearArea (display, reinterpret_cast<Window> (nativeWindow), 0, 0, 1, 1, True);
        // Closing also sends the request, which Xlib may still hold in its buffer.
        XCloseDisplay (display);
    }
#endif
}

#if defined(__linux__)
namespace
{
Display* asDisplay (void* display)
{
    return static_cast<Display*> (display);
}

constexpr unsigned int leftButton = 1;
} // namespace

ServerPointer::ServerPointer()
{
    if (auto* connection = XOpenDisplay (nullptr))
    {
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;

        if (XTestQueryExtension (connection, &eventBase, &errorBase, &major, &minor))
            display = connection;
        else
            XCloseDisplay (connection);
    }
}

ServerPointer::~ServerPointer()
{
    if (display != nullptr)
        XCloseDisplay (asDisplay (display));
}

void ServerPointer::moveTo (juce::Point<int> screenPosition)
{
    if (display == nullptr)
        return;

    // A screen of -1 means the one that the pointer is on.
    XTestFakeMotionEvent (asDisplay (display), -1, screenPosition.x, screenPosition.y, CurrentTime);
    XSync (asDisplay (display), False);
}

void ServerPointer::pressLeft()
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (asDisplay (display), leftButton, True, CurrentTime);
    XSync (asDisplay (display), False);
}

void ServerPointer::releaseLeft()
{
    if (display == nullptr)
        return;

    XTestFakeButtonEvent (asDisplay (display), leftButton, False, CurrentTime);
    XSync (asDisplay (display), False);
}
#else
ServerPointer::ServerPointer() = default;
ServerPointer::~ServerPointer() = default;
void ServerPointer::moveTo (juce::Point<int>) {}
void ServerPointer::pressLeft() {}
void ServerPointer::releaseLeft() {}
#endif
} // namespace spinroll::test
