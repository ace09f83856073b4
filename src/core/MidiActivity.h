#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** A level of about 0 to 1 that jumps up with MIDI traffic and dies away without it. */
class MidiActivity
{
public:
    /** Audio thread, once a block. */
    void update (const juce::MidiBuffer& midi) noexcept;

    /** Any thread. */
    float getLevel() const noexcept { return level.load (std::memory_order_relaxed); }

private:
    std::atomic<float> level { 0.0f };
};

} // namespace spinroll
