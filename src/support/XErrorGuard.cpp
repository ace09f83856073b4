#include "support/XErrorGuard.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace spinroll
{
namespace
{
using Handler = int (*) (void* display, void* event);
using SetHandler = Handler (*) (Handler);

std::atomic<int> numErrorsSurvived { 0 };

int survive (void*, void*)
{
    ++numErrorsSurvived;
    return 0;
}

/** Xlib's own functions, where there is Xlib. It stays open while this code is loaded. */
struct Xlib
{
    Xlib()
    {
#if JUCE_LINUX || JUCE_BSD
        if (library.open ("libX11.so.6"))
        {
            setHandler = reinterpret_cast<SetHandler> (library.getFunction ("XSetErrorHandler"));
            defaultHandler = reinterpret_cast<Handler> (library.getFunction ("_XDefaultError"));
        }
#endif
    }

    bool isUsable() const noexcept
    {
        return setHandler != nullptr && defaultHandler != nullptr;
    }

    juce::DynamicLibrary library;
    SetHandler setHandler = nullptr;
    Handler defaultHandler = nullptr;
};

Xlib& getXlib()
{
    static Xlib xlib;
    return xlib;
}
} // namespace

XErrorGuard::XErrorGuard()
{
    auto& xlib = getXlib();

    if (! xlib.isUsable())
        return;

    // Under a guard that is in force already, or a handler of the process, there is nothing to do.
    if (const auto previous = xlib.setHandler (survive); previous != xlib.defaultHandler)
    {
        if (previous != survive)
            xlib.setHandler (previous);

        return;
    }

    installed = true;
}

XErrorGuard::~XErrorGuard()
{
    if (! installed)
        return;

    auto& xlib = getXlib();

    // Whoever put in a handler after ours keeps it. Ours must not outlive this code, which a host may unload.
    if (const auto current = xlib.setHandler (nullptr); current != survive)
        xlib.setHandler (current);
}

int XErrorGuard::getNumErrorsSurvived()
{
    return numErrorsSurvived;
}
} // namespace spinroll
