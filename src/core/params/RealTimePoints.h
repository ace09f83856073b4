#pragma once

#include "core/params/ParameterChanges.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace spinroll
{

/** A value that a parameter takes at a sample position of the coming block. */
struct RealTimeCurve
{
    float value = 0.0f;
    double time = 0.0;
};

/** Collects timed points from any thread, and turns them into one value per sample on the audio thread. */
class RealTimePoints
{
public:
    /** A point added counts as a change for the holders of the value, or for everybody without them. */
    explicit RealTimePoints (const ParameterChanges::Holders* valueHolders = nullptr) : holders (valueHolders) {}

    /** Sets storage aside so that an ordinary block allocates nothing below. It is room, not a limit: a block that
        brings more points keeps them all, and grows the storage in that block, for later ones too. Not while a block
        is being built. */
    void reserve (int blockSize);

    /** Makes the next curve start from 0. */
    void restart() noexcept { restartWanted = true; }

    /** Refuses a second point at one time. */
    bool add (RealTimeCurve point);

    void clear (double from, double to);
    int size() const noexcept { return numPoints; }
    std::optional<RealTimeCurve> getPoint (int index) const;
    std::optional<RealTimeCurve> getLast() const;

    /** Audio thread. Hands every point to `take (RealTimeCurve)`, by ascending time, and removes it; those that arrive
        meanwhile follow. A flood of points costs in step with their number, as taking them one by one would not.
    */
    template <typename Take>
    void takeEach (Take&& take)
    {
        while (size() > 0)
        {
            {
                const juce::SpinLock::ScopedLockType guard (lock);
                std::swap (points, taken);
                numPoints = 0;
            }

            for (const auto& point : taken)
                take (point);

            taken.clear();
        }
    }

    /** Uses up the points that fall in the block. Once none is left the curve heads for `restingValue`. */
    const float* buildCurve (int numSamples, int sampleRate, float restingValue);

private:
    static constexpr size_t reservedPoints = 512;
    static constexpr int smallestCurve = 1000;
    static constexpr double rampSeconds = 0.0005;

    void dropPointsOutside (int numSamples);

    const ParameterChanges::Holders* const holders;
    juce::SpinLock lock;
    std::vector<RealTimeCurve> points; ///< by ascending time
    std::vector<RealTimeCurve> taken;  ///< the audio thread's, while takeEach() hands them out

    std::atomic<int> numPoints { 0 }; ///< spares a look at an empty list its lock

    std::vector<float> curve;
    int restingLength = 0;        ///< how much of the curve holds the value below alone, with nothing left to ramp
    juce::uint32 restingBits = 0; ///< that value's bits: a zero of the other sign would not be the same curve
    juce::SmoothedValue<float> smoother;
    int lastSampleRate = 0;
    std::atomic<bool> restartWanted { false };
};

} // namespace spinroll
