#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace spinroll
{

/** The RMS, mean and peak of the last samples of a signal. Samples that are not finite count as 0.

    One thread feeds and sizes it; any thread may read the three results.
*/
class RunningRMS
{
public:
    /** With a window below 1 the meter ignores samples. */
    explicit RunningRMS (int windowSize = 0);

    /** Sets storage aside, so that setWinSize() up to this size does not allocate. */
    void reserve (int largestWindow);

    /** Empties the window. Ignored when the size is below 1 or unchanged. */
    void setWinSize (int newSize);

    /** Empties the window, as if it had heard nothing but silence. Allocates nothing. */
    void clear() noexcept;
    int getWinSize() const noexcept { return windowSize; }

    void addSample (float sample) noexcept;

    /** Much cheaper than addSample() in a loop. */
    void addSamples (const float* block, int numSamples) noexcept;

    double getCurrentRMS() const noexcept { return std::sqrt (meanSquare.load (std::memory_order_relaxed)); }
    double getCurrentAverage() const noexcept { return mean.load (std::memory_order_relaxed); }
    float getCurrentPeak() const noexcept { return peak.load (std::memory_order_relaxed); }

private:
    static constexpr int maxRunLength = 512;

    /** A sample that is louder than all that came after it. */
    struct Peak
    {
        float level;
        juce::uint32 position;
    };

    struct Sums
    {
        double samples = 0.0, squares = 0.0;
    };

    void account (Sums entering, Sums leaving) noexcept;
    void store (float sample) noexcept;
    void storeRun (const float* run, int length) noexcept;
    void queuePeaks (const float* run, int length, float loudest) noexcept;
    void advance (int length) noexcept;
    void publish() noexcept;

    bool isPeakDqEmpty() const noexcept { return front == back; }
    const Peak& peakDqFront() const noexcept { return peakQueue[front & queueMask]; }
    const Peak& peakDqBack() const noexcept { return peakQueue[(back - 1) & queueMask]; }
    void peakDqPopFront() noexcept { ++front; }
    void peakDqPopBack() noexcept { --back; }
    void peakDqPushBack (Peak entry) noexcept { peakQueue[back++ & queueMask] = entry; }
    void peakDqClear() noexcept { front = back; }

    std::vector<float> samples;
    int windowSize = 0;
    int writeIndex = 0;
    juce::uint32 position = 0; ///< counts samples, and may wrap
    Sums window, sinceWrap;

    std::unique_ptr<Peak[]> peakQueue; ///< falling levels from front to back
    juce::uint32 queueMask = 0;
    juce::uint32 front = 0;
    juce::uint32 back = 0;

    std::atomic<double> meanSquare { 0.0 };
    std::atomic<double> mean { 0.0 };
    std::atomic<float> peak { 0.0f };
};

} // namespace spinroll
