#pragma once

#include <juce_events/juce_events.h>

#include <optional>

namespace spinroll
{

/** Keeps the message thread still while a processor is built or destroyed on another thread.

    Hosts do both on threads of their choosing, and on Linux the plug-in's message thread is usually not even the
    host's. As the first base class it is built before everything else and goes after it.
*/
class MessageThreadPause
{
protected:
    MessageThreadPause() { pauseMessageThread(); }
    ~MessageThreadPause() = default;

    void pauseMessageThread() { lock.emplace(); }
    void resumeMessageThread() { lock.reset(); }

private:
    std::optional<juce::MessageManagerLock> lock;
};

} // namespace spinroll
