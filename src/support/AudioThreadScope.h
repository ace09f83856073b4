#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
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

    /** A count of milliseconds from the high-resolution clock, for telling how long ago something changed. Inside a
        block it is the time at which the outermost block began, which that block has read already: near enough for
        telling how long a button has been held. Elsewhere it reads the clock. */
    static juce::uint32 millisecondsNow() noexcept
    {
        const auto ticks = active ? startTicks : juce::Time::getHighResolutionTicks();
        const auto ticksPerMillisecond =
            std::max<juce::int64> (juce::Time::getHighResolutionTicksPerSecond() / 1000, 1);
        return static_cast<juce::uint32> (ticks / ticksPerMillisecond); // wraps round as the counter does
    }

private:
    static inline thread_local bool active = false;
    static inline thread_local juce::int64 startTicks = 0;
    const bool wasActive;
};

} // namespace spinroll
