// Linked into the VST3 module alone.
//
// The C library keeps a module mapped for as long as any thread holds a destructor of one of the module's
// thread-local objects. That hold is what makes a thread's end safe: the destructors are the module's code, and a
// thread that ran them while the module was being unmapped would crash the host. Our own thread-locals have no
// destructors, but some of JUCE's have (its text shaping keeps caches per thread), and the thread that shapes text is
// usually the host's main thread, which lives until the host quits. Held by the C library, its objects would keep the
// module mapped after every unload.
//
// Nothing of ours may run at the end of a thread, since nothing can hold the module for it then without holding it
// from the start. So the objects of the thread that loaded the module, which is the one that usually unloads it too,
// are kept in a list of that thread's own, and none of the module's code is asked to run when it ends. The list is
// run on that thread only, as the module's static objects end, which is either at the unload or at the process's
// exit: in both cases, before the statics that were made before the objects. A thread-local object of another thread
// is left to the C library, which keeps the module mapped while that thread lives and so can never unmap it under
// the thread: a crash never, an unmap wherever it is safe.
//
// The loading thread is known by a thread-local mark of its own. Its id would not do: the C library gives the id of a
// thread that has ended to the next one it makes, whose objects would then go on a list that nothing runs.
//
// What the list of the loading thread holds when that thread ends before the unload, or when another thread unloads
// the module, is never destroyed: its memory is lost, and nothing else.

#if defined(__linux__)

#include <cstdlib>

extern "C" int __cxa_thread_atexit_impl (void (*destroy) (void*), void* object, void* module) noexcept;
extern "C" int __cxa_atexit (void (*function) (void*), void* argument, void* module) noexcept;

namespace
{
struct Exit
{
    void (*destroy) (void*);
    void* object;
    Exit* next;
};

// Plain values, which the C library frees with the thread without calling into the module. Every thread begins with
// its own, as they stand here.
thread_local Exit* ownExits = nullptr;
thread_local bool isEnding = false;
thread_local bool isLoadingThread = false;

// Before any other static of the module is made, one of which might make a thread-local object.
__attribute__ ((constructor (101))) void noteLoadingThread() noexcept
{
    isLoadingThread = true;
}

/** On the loading thread, as the module's statics end. Latest first, as the objects must go in the reverse of the
    order in which they were made; one that a destructor makes goes first in the list and so is also run. */
void runOwnExits (void*) noexcept
{
    isEnding = true;

    while (ownExits != nullptr)
    {
        auto* const exit = ownExits;
        ownExits = exit->next;
        exit->destroy (exit->object);
        std::free (exit);
    }

    isEnding = false;
}

bool keepInOwnList (void (*destroy) (void*), void* object, void* module) noexcept
{
    if (! isLoadingThread)
        return false;

    auto* const exit = static_cast<Exit*> (std::malloc (sizeof (Exit)));

    if (exit == nullptr)
        return false;

    // Run from the handlers of this module's statics, after every static that exists by now has been made, so
    // before those statics end. A handler that is registered once more for every object keeps that true for a
    // static made between two objects, though not for one made after the latest, which ends before the list runs;
    // all but the first handler that runs find the list empty.
    if (! isEnding && __cxa_atexit (runOwnExits, nullptr, module) != 0)
    {
        std::free (exit);
        return false;
    }

    *exit = { destroy, object, ownExits };
    ownExits = exit;
    return true;
}
} // namespace

/** What the compiler calls to have a thread-local object destroyed at its thread's end. The module shows a host only
    its entry points, so this serves the module's own code, and nothing outside it. */
extern "C" int __cxa_thread_atexit (void (*destroy) (void*), void* object, void* module) noexcept
{
    if (keepInOwnList (destroy, object, module))
        return 0;

    return __cxa_thread_atexit_impl (destroy, object, module);
}

#endif
