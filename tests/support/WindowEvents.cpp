#include "support/WindowEvents.h"

#if defined(__linux__)
#include <X11/Xlib.h>
#endif

namespace spinroll::test
{
void wakeEventReaderOf ([[maybe_unused]] void* nativeWindow)
{
#if defined(__linux__)
    if (auto* display = XOpenDisplay (nullptr))
    {
        XClearArea (display, reinterpret_cast<Window> (nativeWindow), 0, 0, 1, 1, True);
        XCloseDisplay (display);
    }
#endif
}
} // namespace spinroll::test
