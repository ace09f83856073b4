// JUCE declares its X11 window system for the modules that need the display connection: this is one of them.
#if defined(__linux__) || defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif

#include "support/WindowEventRelay.h"

#if JUCE_LINUX || JUCE_BSD
#if JUCE_MAJOR_VERSION >= 8
#include <juce_events/native/juce_EventLoopInternal_linux.h>
#else
#include <juce_events/native/juce_linux_EventLoopInternal.h>
#endif
#endif

namespace spinroll
{
WindowEventRelay::WindowEventRelay (juce::Component& componentOnScreen)
    : verticalBlank (&componentOnScreen, [this] { triggerAsyncUpdate(); })
{
}

WindowEventRelay::~WindowEventRelay()
{
    cancelPendingUpdate();
}

bool WindowEventRelay::dispatchQueuedEvents()
{
#if JUCE_LINUX || JUCE_BSD
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr)
        return false;

    {
        const juce::XWindowSystemUtilities::ScopedXLock lock;

        // Only what is queued already: reading the socket here would leave what it read behind in the same way.
        if (XEventsQueued (display, QueuedAlready) == 0)
            return false;
    }

    // What the loop calls when the socket wakes it: it dispatches the whole queue, in order.
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (XConnectionNumber (display));
    return true;
#else
    return false;
#endif
}
} // namespace spinroll
