#pragma once

#include <juce_events/juce_events.h>

namespace spinroll
{

/** Whether the caller is a message thread that the plug-in's wrapper started for itself.

    On Linux a host lends a plug-in its run loop only when an editor opens. Until then JUCE turns the message loop on a
    thread of its own, which the host never sees: the host takes its side of the plug-in down on its own thread without
    waiting for that one, so from there the host may be called only while it is known to be listening.
*/
inline bool isPluginsOwnMessageThread() noexcept
{
    return juce::MessageManager::existsAndIsCurrentThread() && juce::Thread::getCurrentThread() != nullptr;
}

/** Any thread. On Linux, where the message thread may be the plug-in's own, returns once that thread is between two
    messages, so that whatever it was telling the host is over.
*/
inline void waitForPluginsOwnMessageThread()
{
#if JUCE_LINUX || JUCE_BSD
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr
        && ! juce::MessageManager::existsAndIsCurrentThread())
    {
        const juce::MessageManagerLock betweenMessages;
    }
#endif
}

} // namespace spinroll
