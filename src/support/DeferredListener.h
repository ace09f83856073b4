#pragma once

#include <juce_events/juce_events.h>

#include <vector>

namespace spinroll
{
/** Lets an object that is built on a worker thread listen to change broadcasters, which JUCE only allows on the message
    thread, without waiting for that thread.

    It never removes the listener. Declare it after the broadcasters, or cancel() it before they go.
*/
class DeferredListener : private juce::AsyncUpdater
{
public:
    explicit DeferredListener (juce::ChangeListener& listenerToAdd) : listener (listenerToAdd) {}
    ~DeferredListener() override { cancel(); }

    /** Gives up the listeners that have not been added yet. */
    void cancel() noexcept { cancelPendingUpdate(); }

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
