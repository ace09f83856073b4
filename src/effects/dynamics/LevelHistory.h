#pragma once

#include "core/RunningRMS.h"
#include "effects/BlockTools.h"
#include "support/LockFreeQueue.h"

namespace spinroll
{

/** What a dynamics effect tells its views: histories of its levels and its gain, and where it is on its curve.

    The audio thread writes, and one view reads each queue. The three histories share one time axis, and only move
    while the transport plays.
*/
class LevelHistory
{
public:
    /** Points per second. */
    static constexpr float lowestRate = 20.0f, highestRate = 2000.0f;
    static constexpr float floorDb = -60.0f;

    explicit LevelHistory (float pointsPerSecond) : rate (pointsPerSecond) {}

    /** RMS in decibels, -60 to 20. */
    const LockFreeQueue::Ptr inputLevelQueue { new LockFreeQueue() }, outputLevelQueue { new LockFreeQueue() };

    /** The left channel's gain in decibels, -60 to 60. */
    const LockFreeQueue::Ptr gainHistoryQueue { new LockFreeQueue() };

    /** The left detector's linear level, and that level times the gain, every 20 samples. */
    const LockFreeQueue::Ptr detectorPointQueue { new LockFreeQueue() }, shapedPointQueue { new LockFreeQueue() };

    /** Any thread. Held between the two limits. */
    void setRate (float pointsPerSecond) noexcept { rate = std::clamp (pointsPerSecond, lowestRate, highestRate); }
    float getRate() const noexcept { return rate; }

    void prepare (double newSampleRate, int blockSize);

    /** Audio thread, like the rest. */
    void beginBlock (bool transportIsPlaying) noexcept;

    /** The samples between two points of the histories. */
    int getPeriod() const noexcept { return period; }

    /** Once for each sample. True when that has added a point to the gain history. */
    bool pushGain (float gain, float detectorLevel, float shapedLevel) noexcept;

    /** Both blocks have two channels or more. */
    void pushLevels (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) noexcept;

    /** A linear level in decibels, held between the floor and a ceiling. */
    static float toDecibels (float level, float ceilingDb) noexcept
    {
        return std::min (juce::Decibels::gainToDecibels (level, floorDb), ceilingDb);
    }

private:
    std::atomic<float> rate;
    double sampleRate = 44100.0;
    bool playing = false;
    int period = 1, gainCounter = 0, levelCounter = 0;
    RunningRMS inputMeter, outputMeter;
    WorkBuffer rectified;
};

} // namespace spinroll
