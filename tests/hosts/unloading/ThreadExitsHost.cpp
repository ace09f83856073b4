// thread-exits-host MODULE (threads-end-during-unload ROUNDS | threads-after-the-loading-one COUNT
//                          | exit-without-unload)
//
// Loads the small module of ThreadLocalModule.cpp, which keeps its thread-local objects as the plug-in's does, and
// checks what happens to them as a host would see it:
//
// - threads-end-during-unload: each round, the loading thread and four threads of the host make their object; the
//   four are then let go as the loading thread unloads the module, so that they end while it goes. No thread may run in
//   the module once it is gone, every object must end once, and a last unload, with no other thread left, must take
//   the module out of the process.
// - threads-after-the-loading-one: a thread loads the module and ends; then COUNT threads, one after another, make
//   their object and end, each of which the C library may give the id of the one before. Each object must end with
//   its thread, and the unload must then take the module out of the process.
// - exit-without-unload: the loading thread makes its object and the host quits with the module loaded. The object
//   must end before the module's static object, as in any program.
//
// It returns 0 only if that held.

#include "ProcessMemory.h"
#include "ThreadLocalModule.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace
{
constexpr int numOtherThreads = 4;

ThreadLocalRecord record;

struct Module
{
    void* handle = nullptr;
    TouchThreadLocal touch = nullptr;
};

Module load (const std::string& file)
{
    Module module { dlopen (file.c_str(), RTLD_NOW | RTLD_LOCAL) };

    if (module.handle == nullptr)
    {
        std::cerr << "thread-exits-host: " << dlerror() << std::endl;
        std::exit (1);
    }

    reinterpret_cast<BeginRecording> (dlsym (module.handle, "beginRecording")) (&record);
    module.touch = reinterpret_cast<TouchThreadLocal> (dlsym (module.handle, "touchThreadLocal"));
    return module;
}

/** Busy for so long, as a thread that has work left before its end or the unload. */
void workFor (std::chrono::microseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;

    while (std::chrono::steady_clock::now() < end)
    {
    }
}

/** A round of the module's life, as threads that have used it end around its unload. */
void unloadAsThreadsEnd (const std::string& file, int round)
{
    const auto module = load (file);
    module.touch();

    std::atomic<int> touched { 0 };
    std::atomic<bool> release { false };
    std::array<std::thread, numOtherThreads> threads;

    for (int index = 0; index < numOtherThreads; ++index)
    {
        threads[(size_t) index] = std::thread (
            [&, index]
            {
                module.touch();
                ++touched;

                while (! release)
                    std::this_thread::yield();

                workFor (std::chrono::microseconds (index * 5));
            });
    }

    while (touched < numOtherThreads)
        std::this_thread::yield();

    // The threads end a few microseconds apart, and the unload begins at a time that shifts from round to round, so
    // that their ends fall before, inside and after it.
    release = true;
    workFor (std::chrono::microseconds (round % 40));
    dlclose (module.handle);

    for (auto& thread : threads)
        thread.join();
}

int threadsEndDuringUnload (const std::string& file, int rounds)
{
    for (int round = 0; round < rounds; ++round)
        unloadAsThreadsEnd (file, round);

    // With no other thread left that has used it, nothing may keep the module in the process.
    const auto module = load (file);
    module.touch();
    dlclose (module.handle);

    if (record.made != record.ended)
    {
        std::cerr << "thread-exits-host: " << record.made << " objects were made and " << record.ended << " ended"
                  << std::endl;
        return 1;
    }

    if (processMemory::isMapped (file))
    {
        std::cerr << "thread-exits-host: the module stayed after its last unload" << std::endl;
        return 1;
    }

    return 0;
}

int threadsAfterTheLoadingOne (const std::string& file, int numThreads)
{
    // The loading thread makes no object: one of its own would be lost with it, as it ends before the unload.
    Module module;
    std::thread ([&] { module = load (file); }).join();

    for (int index = 0; index < numThreads; ++index)
        std::thread (module.touch).join();

    if (record.made != numThreads || record.ended != numThreads)
    {
        std::cerr << "thread-exits-host: " << numThreads << " threads that came after the loading one made "
                  << record.made << " objects, of which " << record.ended << " ended with their thread" << std::endl;
        return 1;
    }

    dlclose (module.handle);

    if (processMemory::isMapped (file))
    {
        std::cerr << "thread-exits-host: the module stayed after its unload" << std::endl;
        return 1;
    }

    return 0;
}

void checkOrderAtExit()
{
    if (record.threadLocalEnded == 0 || record.staticEnded == 0 || record.threadLocalEnded > record.staticEnded)
    {
        std::cerr << "thread-exits-host: at the exit, the thread-local object ended at step " << record.threadLocalEnded
                  << " and the static one at step " << record.staticEnded << std::endl;
        _exit (1);
    }
}

int exitWithoutUnload (const std::string& file)
{
    // The module's handlers run before this one, which was registered before the module was loaded.
    std::atexit (checkOrderAtExit);
    load (file).touch();
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[2] : "";

    if (mode == "threads-end-during-unload" && argc > 3)
        return threadsEndDuringUnload (argv[1], std::atoi (argv[3]));

    if (mode == "threads-after-the-loading-one" && argc > 3)
        return threadsAfterTheLoadingOne (argv[1], std::atoi (argv[3]));

    if (mode == "exit-without-unload")
        return exitWithoutUnload (argv[1]);

    std::cerr << "usage: thread-exits-host MODULE (threads-end-during-unload ROUNDS | threads-after-the-loading-one "
                 "COUNT | exit-without-unload)"
              << std::endl;
    return 2;
}
