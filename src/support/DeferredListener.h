#pragma once

#include <juce_events/juce_events.h>

#include <vector>

namespace spinroll
{
/** Lets an object that is built on a worker thread listen to change broadcasters, which JUCE only allows on the message
    thread, without waiting for that thread.

    The broadcasters must be the owner's own, and so die with it: declare this after them.
*/
class DeferredListener : private juce::AsyncUpdater
{
public:
    explicit DeferredListener (juce::ChangeListener& listenerToAdd) : listener (listenerToAdd) {}
    ~DeferredListener() override { cancelPendingUpdate(); }

    /** Adds the listener at once on the message thread. From another thread it is added a little later and then called
        once for each broadcaster, in case it has missed a change. */
    void listenTo (std::initializer_list<juce::ChangeBroadcaster*> broadcasters);

private:
    void handleAsyncUpdate() override;

    juce::ChangeListener& listener;
    juce::CriticalSection lock;
    std::vector<juce::ChangeBroadcaster*> waiting;

    JUCE_DECLARE_NON_COPYABLE (DeferredListener)
};
} // namespace spinroll
