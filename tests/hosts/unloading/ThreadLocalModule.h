#pragma once

// What the small module of the thread-exit tests reports to the program that loads it. It lives in that program, so
// that it outlasts the module.

#include <atomic>

struct ThreadLocalRecord
{
    std::atomic<int> made { 0 }, ended { 0 };

    // The order in which the module's thread-local object and its static object ended, counted from 1; 0 while not.
    std::atomic<int> steps { 0 }, threadLocalEnded { 0 }, staticEnded { 0 };
};

/** Where the module reports to. Call once, after loading it and before touching it. */
using BeginRecording = void (*) (ThreadLocalRecord*);

/** Makes the calling thread's object of the module, which has a destructor, if it has none yet. */
using TouchThreadLocal = void (*)();
