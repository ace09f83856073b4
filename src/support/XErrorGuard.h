#pragma once

namespace spinroll
{
/**
    Keeps an X error from ending the process while it lives. JUCE puts in a handler of its own only in a standalone
    program; inside a host, or in any other program that has left Xlib's default handler in force, an error such as a
    window that went while it was being asked about would end the host. Where the process has a handler of its own,
    this leaves it alone. It puts the default back at its end, unless someone else has replaced the handler meanwhile.

    Any thread. A guard under another one that is in force does nothing, so the outer one should outlive it. Does
    nothing where there is no Xlib.
*/
class XErrorGuard
{
public:
    XErrorGuard();
    ~XErrorGuard();

    /** The number of errors that a guard's handler has let pass. */
    static int getNumErrorsSurvived();

private:
    bool installed = false;

    XErrorGuard (const XErrorGuard&) = delete;
    XErrorGuard& operator= (const XErrorGuard&) = delete;
};
} // namespace spinroll
