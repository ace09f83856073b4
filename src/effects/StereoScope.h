#pragma once

#include "effects/ScopeDecimator.h"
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
        decimator.pick (block.getNumSamples(),
                        [&] (int index)
                        {
                            left->push (block.getSample (0, index));
                            right->push (block.getSample (1, index));
                        });
    }

private:
    ScopeDecimator decimator { 10 };
};

} // namespace spinroll
