/*
 * Writes blocks into the first ringLength samples of a buffer that may be longer, and flags each
 * chunk that a write touches. Zeroing then visits the flagged chunks alone, which rests on one
 * invariant: a chunk without a flag holds zeros. Writing, resetting and the completeness test
 * share one write position, and the lock is taken before any of this state is touched.
 */
#include "dsp/MeasureRecording.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"

namespace spinroll
{

namespace
{
constexpr int numChannels = 2;

size_t countChunks (int numSamples, int samplesPerChunk)
{
    return (size_t) ((numSamples + samplesPerChunk - 1) / samplesPerChunk);
}
} // namespace

// Allocates before taking the lock, and frees the swapped-out memory after releasing it, since the
// guard is destroyed first. The other threads never wait for the heap.
void MeasureRecording::prepare (int length, int capacity)
{
    juce::AudioBuffer<float> fresh (numChannels, std::max ({ length, capacity, 0 }));
    fresh.clear();
    std::vector<std::uint8_t> freshFlags (countChunks (fresh.getNumSamples(), samplesPerChunk));

    const juce::ScopedLock guard (lock);
    std::swap (storage, fresh);
    std::swap (chunkIsDirty, freshFlags);
    ringLength = std::max (0, length);
    measureWritePos = 0;
}

void MeasureRecording::writeAt (juce::int64 position, int length, const juce::AudioBuffer<float>& block)
{
    if (length <= 0)
        return;

    const juce::ScopedLock guard (lock);

    if (ringLength != length)
        setLength (length);

    measureWritePos = wrapIndex (position, length);
    // append() takes the lock again, which works because a juce::CriticalSection is re-entrant.
    append (block);
}

void MeasureRecording::setLength (int newLength)
{
    // Has to come first, while the flags still tell which parts of the storage need zeroing.
    clearWritten();

    // Only a measure longer than the room reserved, at a tempo far below any in use, makes the ring grow here.
    if (newLength > storage.getNumSamples())
    {
        storage.setSize (numChannels, newLength, false, true, false);
        chunkIsDirty.assign (countChunks (newLength, samplesPerChunk), 0);
    }

    ringLength = newLength;
}

void MeasureRecording::append (const juce::AudioBuffer<float>& block)
{
    const juce::ScopedLock guard (lock);

    if (ringLength == 0)
        return;

    // Refers to the storage without copying, and ends at ringLength so that writes wrap there and
    // not at the capacity.
    juce::AudioBuffer<float> ring (storage.getArrayOfWritePointers(), numChannels, ringLength);
    CopyToCircularBuffer (&ring, measureWritePos, &block);
    markWritten (measureWritePos, block.getNumSamples());
    measureWritePos = wrapIndex (measureWritePos + block.getNumSamples(), ringLength);
}

void MeasureRecording::markWritten (int start, int numSamples) noexcept
{
    // Each step ends at a chunk's or the ring's end. In a ring of 2500, 300 samples from 2400 flag
    // chunk 2, step on by 100, and flag chunk 0.
    for (int done = 0, total = std::min (numSamples, ringLength); done < total;)
    {
        const int index = wrapIndex (start + done, ringLength);
        chunkIsDirty[(size_t) (index / samplesPerChunk)] = 1;
        done += std::min (samplesPerChunk - index % samplesPerChunk, ringLength - index);
    }
}

void MeasureRecording::clearWritten() noexcept
{
    for (size_t chunk = 0; chunk < chunkIsDirty.size(); ++chunk)
    {
        if (std::exchange (chunkIsDirty[chunk], 0) == 0)
            continue;

        const int start = (int) chunk * samplesPerChunk;
        storage.clear (start, std::min (samplesPerChunk, storage.getNumSamples() - start));
    }
}

void MeasureRecording::reset() noexcept
{
    const juce::ScopedLock guard (lock);
    measureWritePos = 0;
    clearWritten();
}

bool MeasureRecording::isComplete (int start, int numSamples) const noexcept
{
    const juce::ScopedLock guard (lock);
    // The distance runs forwards from start to the write position: in a ring of 1000, start 900
    // and write position 100 give 200. It stays below ringLength, so a stretch as long as the ring
    // is never complete.
    return ringLength > 0 && wrapIndex (measureWritePos - start, ringLength) >= numSamples;
}

int MeasureRecording::readMono (int start, std::span<float> destination) const noexcept
{
    const juce::ScopedLock guard (lock);

    if (ringLength == 0)
        return 0;

    const auto* left = storage.getReadPointer (0);
    const auto* right = storage.getReadPointer (1);
    int index = wrapIndex (start, ringLength);

    for (auto& sample : destination)
    {
        sample = 0.5f * (left[index] + right[index]);
        index = index + 1 < ringLength ? index + 1 : 0;
    }

    return ringLength;
}

} // namespace spinroll
