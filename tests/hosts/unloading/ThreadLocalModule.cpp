// A module as small as can be that has what the plug-in's has: one thread-local object with a destructor, which
// frees memory as JUCE's text-shaping caches do, and one static object that ends with the module.

#include "ThreadLocalModule.h"

#include <vector>

namespace
{
std::atomic<ThreadLocalRecord*> record { nullptr };

int nextStep()
{
    return ++record.load()->steps;
}

struct StaticObject
{
    ~StaticObject()
    {
        if (record != nullptr)
            record.load()->staticEnded = nextStep();
    }
} staticObject;

struct ThreadLocalObject
{
    ThreadLocalObject() { ++record.load()->made; }

    ~ThreadLocalObject()
    {
        ++record.load()->ended;
        record.load()->threadLocalEnded = nextStep();
    }

    // As large as a cache of text, so that its end takes a while, as that of a real one does.
    std::vector<int> cache = std::vector<int> (1 << 16);
};
} // namespace

extern "C" __attribute__ ((visibility ("default"))) void beginRecording (ThreadLocalRecord* newRecord)
{
    record = newRecord;
}

extern "C" __attribute__ ((visibility ("default"))) void touchThreadLocal()
{
    thread_local ThreadLocalObject object;
    ++object.cache.front();
}
