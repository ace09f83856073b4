#pragma once

#include "support/LockFreeQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** Feeds a goniometer with every tenth sample of an effect's two output channels. */
class StereoScope
{
public:
    const LockFreeQueue::Ptr left { new LockFreeQueue() }, right { new LockFreeQueue() };

    /** Audio thread. The block has two channels. */
    void push (const juce::AudioBuffer<float>& block) noexcept
    {
        for (auto i = phase; i + step <= block.getNumSamples(); i += step)
        {
            left->push (block.getSample (0, i));
            right->push (block.getSample (1, i));
        }

        phase = (phase + block.getNumSamples()) % step;
    }

private:
    static constexpr int step = 10;

    int phase = 0;
};

} // namespace spinroll
