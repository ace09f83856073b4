/*
 * Passes requests to the message thread through a lock-free linked list that one shared dispatcher
 * empties. trigger() pushes the call's Request; a timer, or an async update when the message
 * thread itself asked, then takes the whole list and runs it. The list holds a reference to each
 * queued Request, so a DeferredCall can go while its Request still waits: its destructor has
 * cancelled it, and the function is skipped.
 */
#include "support/DeferredCall.h"

#include "support/AudioThreadScope.h"

#include <thread>

namespace spinroll
{

/** Outlives its DeferredCall for as long as it is queued. */
class DeferredCall::Request : public juce::ReferenceCountedObject
{
public:
    explicit Request (std::function<void()> f) : function (std::move (f)) {}

    void run()
    {
        // Raised before cancelled is read, while cancel() sets cancelled before it reads running.
        // So either this run sees the cancel and skips the function, or cancel() sees the run.
        ++running;

        if (! cancelled)
            function();

        --running;
    }

    void cancel()
    {
        cancelled = true;

        // On the message thread a running call is further up our own stack.
        while (running > 0 && ! juce::MessageManager::existsAndIsCurrentThread())
            std::this_thread::yield();
    }

    std::atomic<bool> queued { false };
    Request* next = nullptr;

private:
    const std::function<void()> function;
    std::atomic<int> running { 0 };
    std::atomic<bool> cancelled { false };
};

class DeferredCall::Dispatcher : private juce::Timer,
                                 private juce::AsyncUpdater
{
public:
    Dispatcher() { startTimer (pollIntervalMs); }

    ~Dispatcher() override
    {
        stopTimer();
        cancelPendingUpdate();
        takeQueued();
    }

    void add (Request& request) noexcept
    {
        // Only the caller that flips the flag links the request: linking it twice would overwrite
        // next and break the list.
        if (! request.queued.exchange (true))
        {
            request.incReferenceCount();
            request.next = newest.load();

            while (! newest.compare_exchange_weak (request.next, &request))
                continue;
        }

        if (! AudioThreadScope::isActive() && juce::MessageManager::existsAndIsCurrentThread())
            triggerAsyncUpdate();
    }

private:
    static constexpr int pollIntervalMs = 5;

    /** Newest first. */
    std::vector<juce::ReferenceCountedObjectPtr<Request>> takeQueued()
    {
        std::vector<juce::ReferenceCountedObjectPtr<Request>> requests;

        for (auto* request = newest.exchange (nullptr); request != nullptr; request = request->next)
        {
            requests.emplace_back (request);
            request->decReferenceCountWithoutDeleting();
        }

        return requests;
    }

    void timerCallback() override { handleAsyncUpdate(); }

    void handleAsyncUpdate() override
    {
        // A call may destroy the last DeferredCall and this object with it, so no member is used from here on.
        const auto requests = takeQueued();

        // Backwards, so the oldest request runs first. Its flag drops before the run, so a
        // trigger() from within the function queues another call.
        for (auto request = requests.rbegin(); request != requests.rend(); ++request)
        {
            (*request)->queued = false;
            (*request)->run();
        }
    }

    std::atomic<Request*> newest { nullptr };
};

DeferredCall::DeferredCall (std::function<void()> function) : request (new Request (std::move (function))) {}

DeferredCall::~DeferredCall()
{
    cancel();
}

void DeferredCall::trigger() noexcept
{
    dispatcher->add (*request);
}

void DeferredCall::cancel()
{
    request->cancel();
}

} // namespace spinroll
