#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace spinroll
{

/** Runs a job on a thread that exists only while there is work to do, and never loses a request: those made during a
    run are served by one more run.

    A long job should poll juce::Thread::currentThreadShouldExit(). Declare this after the members that the job uses.
*/
class OnDemandThread : private juce::Thread
{
public:
    OnDemandThread (const juce::String& name, std::function<void()> jobToRun);

    /** Asks a running job to exit, and waits for it. */
    ~OnDemandThread() override;

    /** Any thread but the audio thread. */
    void request();

    /** Any thread. True from a request until the run that serves it has ended. */
    bool isBusy() const noexcept { return busy; }

private:
    void run() override;
    bool takeRequest();

    const std::function<void()> job;
    juce::CriticalSection requestLock;
    bool isRequested = false;
    std::atomic<bool> busy { false };
};

} // namespace spinroll
