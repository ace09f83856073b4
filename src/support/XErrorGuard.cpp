#include "support/XErrorGuard.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <type_traits>

#if JUCE_LINUX || JUCE_BSD
#include <dlfcn.h>
#endif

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

/** Xlib's own functions, where there is Xlib. Only the functions are kept, and no hold on the library: a hold would be
    given back by a destructor at exit, and giving it back there can unload this code while that destructor runs. This
    code links Xlib itself, so the library stays loaded for as long as the functions are used. */
struct Xlib
{
    Xlib()
    {
#if JUCE_LINUX || JUCE_BSD
        if (auto* library = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
        {
            setHandler = reinterpret_cast<SetHandler> (dlsym (library, "XSetErrorHandler"));
            defaultHandler = reinterpret_cast<Handler> (dlsym (library, "_XDefaultError"));
            dlclose (library);
        }
#endif
    }

    bool isUsable() const noexcept
    {
        return setHandler != nullptr && defaultHandler != nullptr;
    }

    SetHandler setHandler = nullptr;
    Handler defaultHandler = nullptr;
};

static_assert (std::is_trivially_destructible_v<Xlib>);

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
