#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace spinroll
{
/** A wet gain that moves linearly towards its target, block by block. */
class WetDryRamp
{
public:
    /** The wet gain at the two ends of a block. */
    struct Span
    {
        float start = 0.0f;
        float end = 0.0f;
    };

    WetDryRamp (float initialGain, int lengthInSamples) noexcept;

    /** Any thread. A ramp under way starts again from where it is; with a length of 0 or less the gain jumps. */
    void setLength (int samples) noexcept { wantedLength = std::max (0, samples); }

    /** Audio thread, or while audio is stopped. */
    void jumpTo (float gain) noexcept { ramp.setCurrentAndTargetValue (gain); }
    void finish() noexcept { jumpTo (ramp.getTargetValue()); }
    float getGain() const noexcept { return ramp.getCurrentValue(); }

    /** Audio thread. True when advance (target, …) would leave the gain where it is. */
    bool isSettledAt (float target) const noexcept
    {
        return ! ramp.isSmoothing() && getGain() == target && wantedLength == length;
    }

    /** Audio thread. */
    Span advance (float target, int numSamples) noexcept;

private:
    juce::SmoothedValue<float> ramp;
    std::atomic<int> wantedLength;
    int length = 0;
};
} // namespace spinroll
