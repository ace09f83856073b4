/*
 * On X11 this gives a watched window an empty input region, through a separate connection to the
 * display. Changes of peer and of visibility both lead to componentPeerChanged(), which acts once
 * per native window and remembers its handle. On other platforms the same methods compile to
 * nothing or return false.
 */
#include "support/ClickThrough.h"

#if JUCE_LINUX || JUCE_BSD
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#endif

namespace spinroll
{
namespace
{
#if JUCE_LINUX || JUCE_BSD
/** A connection of our own: a window's input region belongs to the server, so any client may set it. */
class DisplayConnection
{
public:
    DisplayConnection() : display (XOpenDisplay (nullptr))
    {
        // The shape extension is needed for all that follows. If the server lacks it, the
        // connection is closed and get() returns null, just as when no display could be opened.
        int eventBase = 0, errorBase = 0;

        if (display != nullptr && ! XShapeQueryExtension (display, &eventBase, &errorBase))
        {
            XCloseDisplay (display);
            display = nullptr;
        }
    }

    ~DisplayConnection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    Display* get() const noexcept { return display; }

private:
    Display* display;
};

::Window nativeWindowOf (juce::Component& window)
{
    auto* peer = window.getPeer();
    // The native handle carries the X11 window id in a pointer, hence the two casts; without a
    // peer the id is zero.
    return peer != nullptr
               ? static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()))
               : ::Window {};
}
#endif
} // namespace

ClickThrough::ClickThrough (juce::Component& windowToWatch)
    : juce::ComponentMovementWatcher (&windowToWatch), window (windowToWatch)
{
    // The window may have its peer already, and that would not be reported as a change.
    componentPeerChanged();
}

void ClickThrough::componentPeerChanged()
{
#if JUCE_LINUX || JUCE_BSD
    auto* peer = window.getPeer();

    // Nothing to do without a peer, for a window that is already shaped, or for one that did not
    // ask to ignore clicks. The second test makes repeated visibility changes cheap.
    if (peer == nullptr || peer->getNativeHandle() == shapedWindow
        || (peer->getStyleFlags() & juce::ComponentPeer::windowIgnoresMouseClicks) == 0)
        return;

    // Shared among the holders that exist at the time: the connection opens with the first and
    // closes with the last.
    juce::SharedResourcePointer<DisplayConnection> connection;

    if (auto* display = connection->get())
    {
        // Setting a list of zero rectangles replaces the input region with an empty one.
        // ShapeInput leaves the visible outline as it is.
        XShapeCombineRectangles (display, nativeWindowOf (window), ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
        // Xlib buffers its requests, so this sends the change at once.
        XFlush (display);
        // Stored only after the request, so if no display was available the next change tries
        // again.
        shapedWindow = peer->getNativeHandle();
    }
#endif
}

void ClickThrough::componentVisibilityChanged()
{
    // JUCE may give a window of the desktop its peer only as it is shown.
    componentPeerChanged();
}

bool ClickThrough::passesClicks ([[maybe_unused]] juce::Component& window)
{
#if JUCE_LINUX || JUCE_BSD
    juce::SharedResourcePointer<DisplayConnection> connection;
    auto* display = connection->get();

    if (display == nullptr || window.getPeer() == nullptr)
        return false;

    int count = 0, ordering = 0;
    auto* rectangles = XShapeGetRectangles (display, nativeWindowOf (window), ShapeInput, &count, &ordering);

    if (rectangles != nullptr)
        XFree (rectangles);

    // An empty region has no rectangles, so the count decides and not the pointer, which may be
    // null.
    return count == 0;
#else
    return false;
#endif
}

} // namespace spinroll
