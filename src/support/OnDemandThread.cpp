#include "support/OnDemandThread.h"

namespace spinroll
{

namespace
{
constexpr int waitForEver = -1;
}

OnDemandThread::OnDemandThread (const juce::String& name, std::function<void()> jobToRun)
    : juce::Thread (name), job (std::move (jobToRun))
{
}

OnDemandThread::~OnDemandThread()
{
    // After a time limit JUCE would kill the thread, wherever it stands and whatever it holds.
    stopThread (waitForEver);
}

void OnDemandThread::request()
{
    const juce::ScopedLock guard (requestLock);
    isRequested = true;

    if (busy.exchange (true))
        return;

    // The last thread has given up its work, but may not have ended yet.
    waitForThreadToExit (waitForEver);
    busy = startThread();
}

bool OnDemandThread::takeRequest()
{
    const juce::ScopedLock guard (requestLock);
    busy = std::exchange (isRequested, false) && ! threadShouldExit();
    return busy;
}

void OnDemandThread::run()
{
    while (takeRequest())
        job();
}

} // namespace spinroll
