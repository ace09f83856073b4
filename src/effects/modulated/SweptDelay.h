#pragma once

#include "dsp/LiveResampler.h"
#include "dsp/SkipFader.h"
#include "effects/BlockTools.h"

namespace spinroll
{

/** A stereo delay line that is read at a delay which an LFO sweeps. Where the delay jumps, the old path fades out.

    For a wave value L the delay is fixedDelay + halfDepth x (1 - L) samples and never negative; the read adds one
    sample to that.
*/
class SweptDelay
{
public:
    explicit SweptDelay (double fixedDelayInSamples = 0.0) : fixedDelay (fixedDelayInSamples) {}

    /** Allocates, and empties the line. */
    void prepare (int lineLength, int blockSize);

    /** Audio thread. Takes a block in and returns it delayed, valid until the next call. `wave` has a value for each
        sample, and the half-depth moves in a straight line from that of the block before.
    */
    WorkBuffer& process (juce::AudioBuffer<float>& input, const float* wave, float halfDepth);

    /** Any thread. In samples; the length is never 0. */
    int getLength() const noexcept { return shownLength.load (std::memory_order_relaxed); }
    float getCurrentDelay() const noexcept { return shownDelay.load (std::memory_order_relaxed); }

private:
    static constexpr int longestPart = 4096;

    void computeIncrements (const float* wave, int numSamples, double firstHalfDepth, double halfDepthStep) noexcept;
    void fadeJumps (juce::AudioBuffer<float>& wet, double startPosition) noexcept;

    const double fixedDelay;
    juce::AudioBuffer<float> line;
    WorkBuffer wetBlock;
    LiveResampler resampler;
    SkipFader jumpFader;
    std::array<float, longestPart> increments {};

    int writePosition = 0;
    double delay = 0.0;
    float previousHalfDepth = 0.0f;

    std::atomic<int> shownLength { 1 };
    std::atomic<float> shownDelay { 0.0f };
};

} // namespace spinroll
