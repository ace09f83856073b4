#pragma once

#include "effects/ElasticBuffer.h"

#include <array>
#include <atomic>

namespace spinroll
{

/** A stereo ring whose length follows the tempo. Its samples belong to the audio thread; views read its levels, which
    are kept apart from them, so neither side ever waits and the ring may be resized at any time.
*/
class RecordingRing
{
public:
    /** The room to reserve for each measure, so that no change down to 30 BPM in 4/4 allocates. */
    static int getRoomForMeasure (int measureLength, double sampleRate) noexcept;

    /** Allocates a silent ring. */
    void prepare (int length, int capacity);

    // Audio thread

    /** Keeps the samples that still fit. */
    void setLength (int length);
    void clear() noexcept;

    /** Returns the index behind the block. Any index is folded into the ring. */
    int write (int index, const juce::AudioBuffer<float>& block) noexcept;

    const juce::AudioBuffer<float>& getSamples() const noexcept { return ring.get(); }

    // Any thread

    /** 0 until prepared. */
    int getLength() const noexcept { return shownLength.load (std::memory_order_relaxed); }

    /** Of channel 0 or 1 over a stretch, which is cut at the ring's end and widened to whole 2048ths of the ring. */
    float getRMSLevel (int channel, int start, int numSamples) const noexcept;

private:
    static constexpr int numBins = 2048;

    static int getBinLength (int ringLength) noexcept { return ringLength / numBins + 1; }
    void measure (int start, int end) noexcept;

    ElasticBuffer ring;
    std::atomic<int> shownLength { 0 };
    std::array<std::array<std::atomic<float>, numBins>, ElasticBuffer::numChannels> meanSquares {};
};

} // namespace spinroll
