#pragma once

#include <juce_core/juce_core.h>

#include <utility>

namespace spinroll
{

/** Marks the calling thread as being inside an audio block, for code that is reached from several threads.

    The outermost scope of a thread reads the clock once, and the blocks that run inside it share that time.
*/
class AudioThreadScope
{
public:
    AudioThreadScope() noexcept : wasActive (std::exchange (active, true))
    {
        if (! wasActive)
            startTicks = juce::Time::getHighResolutionTicks();
    }

    ~AudioThreadScope() { active = wasActive; }

    AudioThreadScope (const AudioThreadScope&) = delete;
    AudioThreadScope& operator= (const AudioThreadScope&) = delete;

    static bool isActive() noexcept { return active; }

    /** When the outermost block began, in high-resolution ticks. */
    static juce::int64 getStartTicks() noexcept { return startTicks; }

private:
    static inline thread_local bool active = false;
    static inline thread_local juce::int64 startTicks = 0;
    const bool wasActive;
};

} // namespace spinroll
