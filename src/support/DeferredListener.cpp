/*
 * Registers a listener with change broadcasters, at once if the caller holds the message thread,
 * otherwise through a waiting list that an async update empties there.
 */
#include "support/DeferredListener.h"

namespace spinroll
{
void DeferredListener::listenTo (std::initializer_list<juce::ChangeBroadcaster*> broadcasters)
{
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        for (auto* broadcaster : broadcasters)
            broadcaster->addChangeListener (&listener);

        return;
    }

    const juce::ScopedLock scope (lock);
    waiting.insert (waiting.end(), broadcasters);
    triggerAsyncUpdate();
}

void DeferredListener::handleAsyncUpdate()
{
    std::vector<juce::ChangeBroadcaster*> broadcasters;

    {
        const juce::ScopedLock scope (lock);
        // Swapped out so that the lock is free again before any broadcaster is called, and a
        // worker in listenTo() is not held up.
        broadcasters.swap (waiting);
    }

    for (auto* broadcaster : broadcasters)
    {
        broadcaster->addChangeListener (&listener);

        // A broadcaster drops the messages that it sends while nobody listens.
        broadcaster->sendChangeMessage();
    }
}
} // namespace spinroll
