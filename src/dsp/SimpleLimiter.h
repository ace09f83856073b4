#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <atomic>

namespace spinroll
{

/** A peak limiter without look-ahead, for the output of an effect.

    It holds the peaks of the mean level of its one or two channels, and ramps its gain in straight lines towards
    whatever brings the held level down to the threshold. process() is for the audio thread; the rest is for any.
    A change message follows loadScene().
*/
class SimpleLimiter : public juce::ChangeBroadcaster
{
public:
    void setEnabled (bool shouldLimit) noexcept { enabled = shouldLimit; }
    void setThreshold (float decibels) noexcept { threshold = decibels; }

    /** Also sets the hold, to half the attack. */
    void setAttack (float samples) noexcept;
    void setRelease (float samples) noexcept { release = samples; }
    void setHold (float samples) noexcept;

    bool isEnabled() const noexcept { return enabled; }
    float getThreshold() const noexcept { return threshold; }
    float getAttack() const noexcept { return attack; }
    float getRelease() const noexcept { return release; }
    int getHold() const noexcept { return hold; }

    /** The linear gain that the last sample got; 1 while nothing is reduced. */
    float getLastGain() const noexcept { return lastGain.load (std::memory_order_relaxed); }

    /** Limits in place. Returns the gain of the last sample, or 0 when disabled or given no samples. */
    float process (juce::AudioBuffer<float>& buffer) noexcept;

    void loadScene (const juce::ValueTree& tree);
    void saveScene (juce::ValueTree tree) const;

private:
    static constexpr float silenceDb = -100.0f;
    static constexpr float defaultThreshold = -6.0f;
    static constexpr float defaultRelease = 10000.0f;

    void holdPeak (float level) noexcept;
    float moveGain (float currentGain) noexcept;

    std::atomic<bool> enabled { true };
    std::atomic<float> threshold { defaultThreshold };
    std::atomic<float> attack { 100.0f };
    std::atomic<float> release { defaultRelease };
    std::atomic<int> hold { 50 };
    std::atomic<float> lastGain { 1.0f };

    // A fresh limiter passes the signal at unity (its first ramp starts from lastGain): a ramp that started from 0
    // would mute the first release length of audio.
    juce::SmoothedValue<float> gainRamp;
    bool attacking = true;
    float heldLevel = silenceDb;
    int holdCounter = 0;
};

} // namespace spinroll
