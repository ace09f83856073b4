/*
 * Provokes a real X error while an XErrorGuard exists and checks who receives it. With Xlib's
 * default handler in force, the guard counts the error as survived; with a handler of the
 * process's own, that handler gets it. Each test puts the runner's handler back at its end, as the
 * whole process shares one.
 */
#include "support/XErrorGuard.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#if JUCE_LINUX
#include <X11/Xlib.h>

// Xlib.h does not declare this, and its address is needed to recognise the default handler.
extern "C" int _XDefaultError (Display*, XErrorEvent*);

namespace spinroll::test
{
namespace
{
int numErrorsOfTheProcess = 0;

int countErrorOfTheProcess (Display*, XErrorEvent*)
{
    ++numErrorsOfTheProcess;
    return 0;
}

/** A connection of its own, on which a window that has gone is asked about, as a host may do with a plug-in's. */
class XErrors : public testing::Test
{
protected:
    void SetUp() override
    {
        if (display == nullptr)
            GTEST_SKIP() << "There is no X display.";
    }

    ~XErrors() override
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    void askAboutAWindowThatHasGone() const
    {
        const auto window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
        // The server takes requests in order, so the query below names a destroyed window and
        // fails with one BadWindow error.
        XDestroyWindow (display, window);

        ::Window root {}, parent {}, *children = nullptr;
        unsigned int numChildren = 0;

        if (XQueryTree (display, window, &root, &parent, &children, &numChildren) != 0 && children != nullptr)
            XFree (children);

        XSync (display, False);
    }

    Display* display = XOpenDisplay (nullptr);
};
} // namespace

TEST_F (XErrors, DoNotEndAProcessThatLeftXlibsOwnHandlerInForce)
{
    const auto runnersHandler = XSetErrorHandler (nullptr);

    {
        const XErrorGuard guard;
        const auto numBefore = XErrorGuard::getNumErrorsSurvived();
        askAboutAWindowThatHasGone();
        EXPECT_EQ (XErrorGuard::getNumErrorsSurvived(), numBefore + 1);
    }

    // XSetErrorHandler returns the handler that it replaces, so one call both checks and restores.
    EXPECT_EQ (XSetErrorHandler (runnersHandler), &_XDefaultError) << "Xlib's handler is back once the guard has gone";
}

TEST_F (XErrors, GoToAHandlerThatTheProcessHasOfItsOwn)
{
    const auto runnersHandler = XSetErrorHandler (countErrorOfTheProcess);
    numErrorsOfTheProcess = 0;

    {
        const XErrorGuard guard;
        const auto numBefore = XErrorGuard::getNumErrorsSurvived();
        askAboutAWindowThatHasGone();
        EXPECT_EQ (XErrorGuard::getNumErrorsSurvived(), numBefore);
    }

    EXPECT_EQ (numErrorsOfTheProcess, 1);
    EXPECT_EQ (XSetErrorHandler (runnersHandler), &countErrorOfTheProcess);
}
} // namespace spinroll::test
#endif
