#pragma once

#include <utility>

namespace spinroll
{

/** Marks the calling thread as being inside an audio block, for code that is reached from several threads. */
class AudioThreadScope
{
public:
    AudioThreadScope() noexcept : wasActive (std::exchange (active, true)) {}
    ~AudioThreadScope() { active = wasActive; }

    AudioThreadScope (const AudioThreadScope&) = delete;
    AudioThreadScope& operator= (const AudioThreadScope&) = delete;

    static bool isActive() noexcept { return active; }

private:
    static inline thread_local bool active = false;
    const bool wasActive;
};

} // namespace spinroll
