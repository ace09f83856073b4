#pragma once

#include <juce_core/juce_core.h>

namespace spinroll
{

/** Holds the lock on every settings tree of the process, which all instances share.

    Never on the audio thread, and never while waiting for the message thread.
*/
class ScopedSettingsLock
{
public:
    ScopedSettingsLock() = default;

private:
    static inline juce::CriticalSection lock;
    const juce::ScopedLock held { lock };
};

} // namespace spinroll
