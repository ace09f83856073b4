#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <span>
#include <vector>

namespace spinroll
{

/** A stereo ring, one measure long, that the audio thread writes and an analysis thread reads.

    Every operation holds one lock, for no longer than it takes to copy a block or to zero what has been written since
    the ring was last zeroed.
*/
class MeasureRecording
{
public:
    /** Not the audio thread. Starts an empty ring, with room to grow to `capacity` without allocating. */
    void prepare (int length, int capacity);

    /** Audio thread. Records a block at a position on the host's time line. A new length empties the ring. */
    void writeAt (juce::int64 position, int length, const juce::AudioBuffer<float>& block);

    /** Audio thread. Records a block behind the last one. */
    void append (const juce::AudioBuffer<float>& block);

    /** Goes back to the start, and zeroes the ring. */
    void reset() noexcept;

    /** False while the ring has no length, or the next sample to be written lies in the stretch. */
    bool isComplete (int start, int numSamples) const noexcept;

    /** Reads the mean of the channels. Returns the ring's length, and reads nothing when that is 0. */
    int readMono (int start, std::span<float> destination) const noexcept;

private:
    static constexpr int samplesPerChunk = 1024;

    void setLength (int newLength);
    void markWritten (int start, int numSamples) noexcept;
    void clearWritten() noexcept;

    juce::CriticalSection lock;
    juce::AudioBuffer<float> storage;       ///< as long as the capacity; zero wherever no chunk is marked as written
    std::vector<std::uint8_t> chunkIsDirty; ///< one flag for each chunk of samplesPerChunk
    int ringLength = 0;
    int measureWritePos = 0;
};

} // namespace spinroll
