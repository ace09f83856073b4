// Linked into the VST3 module alone.
//
// The C library keeps a module mapped for as long as any thread holds a destructor of one of the module's
// thread-local objects, which for a host's main thread is until the host quits: the host lets the module go and it
// stays, and at exit the C library may unload it in the middle of another library's teardown. Our own thread-locals
// have no destructors, but some of JUCE's have (its text shaping keeps caches per thread). So the thread-local
// destructors of the code linked into the module are kept here, in a thread-specific list of ours, which a thread runs
// as it ends while the module is loaded. The thread that unloads the module runs its own list then; the lists of
// threads that still run at that moment are left, and their objects' memory with them.

#if defined(__linux__)

#include <cstdlib>
#include <pthread.h>

namespace
{
struct Exit
{
    void (*destroy) (void*);
    void* object;
    Exit* next;
};

// Recursive, since a destructor may make another thread-local object.
pthread_mutex_t lock = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
pthread_key_t key;
bool hasKey = false; // under the lock

/** Latest first, as the objects must go in the reverse of the order in which they were made. */
void run (Exit* exits) noexcept
{
    while (exits != nullptr)
    {
        auto* const next = exits->next;
        exits->destroy (exits->object);
        std::free (exits);
        exits = next;
    }
}

/** At a thread's end. The unload takes the lock too, so the module stays mapped until this has run. */
void runAtThreadEnd (void* exits) noexcept
{
    pthread_mutex_lock (&lock);
    run (static_cast<Exit*> (exits));
    pthread_mutex_unlock (&lock);
}

/** As the module is unloaded. */
__attribute__ ((destructor)) void runAtUnload() noexcept
{
    pthread_mutex_lock (&lock);

    if (hasKey)
    {
        auto* const exits = static_cast<Exit*> (pthread_getspecific (key));
        pthread_setspecific (key, nullptr);
        pthread_key_delete (key);
        hasKey = false;
        run (exits);
    }

    pthread_mutex_unlock (&lock);
}
} // namespace

/** What the compiler calls to have a thread-local object destroyed at its thread's end. The module shows a host only
    its entry points, so this serves the module's own code, and nothing outside it. */
extern "C" int __cxa_thread_atexit (void (*destroy) (void*), void* object, void*) noexcept
{
    auto* const exit = static_cast<Exit*> (std::malloc (sizeof (Exit)));

    if (exit == nullptr)
        return -1;

    pthread_mutex_lock (&lock);

    if (! hasKey)
        hasKey = pthread_key_create (&key, runAtThreadEnd) == 0;

    *exit = { destroy, object, hasKey ? static_cast<Exit*> (pthread_getspecific (key)) : nullptr };
    const auto kept = hasKey && pthread_setspecific (key, exit) == 0;
    pthread_mutex_unlock (&lock);

    // Without a place to keep it the object is never destroyed, which loses its memory and nothing else.
    if (! kept)
        std::free (exit);

    return kept ? 0 : -1;
}

#endif
