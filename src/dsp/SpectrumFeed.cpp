/*
 * Moves audio through lock-free queues to a reader that keeps the newest window of samples and
 * turns it into mel bands or magnitudes. The push functions only try pipeLock, while the read
 * functions hold readerLock, so the two sides never block each other. setSize() changes only the
 * queues; the transform and work vectors follow at the next read, in prepareReader(). All three
 * reads leave their result in bandLevels.
 */
#include "dsp/SpectrumFeed.h"

#include "dsp/MelFilterBank.h"

namespace spinroll
{

namespace
{
constexpr int mixChunkLength = 256;
constexpr int refreshesPerWindow = 8;

std::span<float> firstOf (std::vector<float>& values, int count) noexcept
{
    // The count must not exceed the vector's size; prepareReader() sees to that for bandLevels.
    return std::span (values).first (static_cast<size_t> (std::max (count, 0)));
}
} // namespace

void SpectrumFeed::FFT_DataPipe::drain (std::span<float> destination)
{
    if (const auto length = static_cast<int> (destination.size()); ring.size() != length)
    {
        // Emptying first makes resize() fill the whole ring with zeros instead of keeping samples
        // of the old window.
        ring.clearQuick();
        ring.resize (length);
        ringWritePos = 0;
    }

    // After the update, ringWritePos is the index of the oldest sample. In a ring of 8, four
    // samples written from 6 move it to 2, and the copy runs 2...7, then 0 and 1.
    ringWritePos = (ringWritePos + queue.readToArray (&ring, ringWritePos)) % ring.size();
    std::rotate_copy (ring.begin(), ring.begin() + ringWritePos, ring.end(), destination.begin());
}

void SpectrumFeed::setSize (int newSize)
{
    const juce::ScopedLock noReading (readerLock), noWriting (pipeLock);
    size = newSize;

    for (auto* pipe : { &pipeA, &pipeB })
        pipe->getQueue().setTotalSize (2 * size);
}

void SpectrumFeed::pushMono (const juce::AudioBuffer<float>& block) noexcept
{
    const juce::ScopedTryLock guard (pipeLock);

    if (! guard.isLocked() || block.getNumChannels() == 0)
        return;

    const int length = block.getNumSamples();
    // A mono block is added to itself, and halving then gives it back unchanged.
    const int otherChannel = std::min (block.getNumChannels() - 1, 1);
    std::array<float, mixChunkLength> mono;

    // At most size - 1 samples are queued: for a size of 2048, a block of 4096 starts at 2049.
    for (int start = std::max (length - size + 1, 0); start < length; start += mixChunkLength)
    {
        const int count = std::min (mixChunkLength, length - start);
        juce::FloatVectorOperations::add (mono.data(), block.getReadPointer (0, start),
                                          block.getReadPointer (otherChannel, start), count);
        juce::FloatVectorOperations::multiply (mono.data(), 0.5f, count);
        pipeA.getQueue().writeTo (mono.data(), count);
    }
}

void SpectrumFeed::pushPair (const juce::AudioBuffer<float>& first, const juce::AudioBuffer<float>& second) noexcept
{
    const juce::ScopedTryLock guard (pipeLock);

    if (! guard.isLocked() || first.getNumChannels() == 0 || second.getNumChannels() == 0)
        return;

    // Blocks of equal length keep the two windows aligned, since the first queue's count alone
    // decides when both are drained.
    pipeA.getQueue().writeTo (first.getReadPointer (0), first.getNumSamples());
    pipeB.getQueue().writeTo (second.getReadPointer (0), second.getNumSamples());
}

void SpectrumFeed::prepareReader (int numBands)
{
    if (! transform.has_value() || transform->getSize() != size)
    {
        const auto length = static_cast<size_t> (transform.emplace (size).getSize());
        spectrumWork.resize (length);

        // bandLevels gets one element per bin, because readMagnitudes() writes them all.
        for (auto* values : { &samplesA, &samplesB, &bandLevels })
            values->assign (length, 0.0f);
    }

    if (numBands > std::ssize (bandLevels))
        bandLevels.resize (static_cast<size_t> (numBands));
}

bool SpectrumFeed::hasEnoughWaiting() const noexcept
{
    // For a size of 2048 the reader waits for 257 samples, so successive windows can overlap by
    // almost seven eighths.
    return getNumReady() > size / refreshesPerWindow;
}

void SpectrumFeed::measureBands (std::span<const float> samples, std::span<float> levels, float sampleRate,
                                 bool logScale, Window window)
{
    transform->forward (samples, spectrumWork, window);
    buildMelSpec (spectrumWork, levels, sampleRate, logScale);
}

const float* SpectrumFeed::readMelBands (int numBands, float sampleRate, bool logScale, Window window)
{
    const juce::ScopedLock guard (readerLock);
    prepareReader (numBands);

    if (hasEnoughWaiting())
    {
        pipeA.drain (samplesA);
        measureBands (samplesA, firstOf (bandLevels, numBands), sampleRate, logScale, window);
    }

    return bandLevels.data();
}

const float* SpectrumFeed::readMelDifference (int numBands, float sampleRate, Window window)
{
    const juce::ScopedLock guard (readerLock);
    prepareReader (numBands);

    if (hasEnoughWaiting())
    {
        pipeA.drain (samplesA);
        pipeB.drain (samplesB);
    }

    const auto levels = firstOf (bandLevels, numBands);
    referenceLevels.resize (levels.size());
    // Both are measured again even without new samples, because the loop below overwrites levels
    // with the differences; running it on the old result would subtract twice.
    measureBands (samplesA, referenceLevels, sampleRate, true, window);
    measureBands (samplesB, levels, sampleRate, true, window);

    for (size_t band = 0; band < levels.size(); ++band)
    {
        // An empty band holds a marker rather than a level, so it must stay out of the
        // subtraction.
        const bool isEmpty = levels[band] == emptyMelBand || referenceLevels[band] == emptyMelBand;
        levels[band] = isEmpty ? 0.0f : levels[band] - referenceLevels[band];
    }

    return bandLevels.data();
}

const float* SpectrumFeed::readMagnitudes (Window window)
{
    const juce::ScopedLock guard (readerLock);
    prepareReader (0);

    // Through the ring rather than readMostRecent(), which would resize the queue under the writer.
    pipeA.drain (samplesA);
    transform->forward (samplesA, spectrumWork, window);
    std::ranges::transform (spectrumWork, bandLevels.begin(), [] (auto bin) { return std::abs (bin); });
    return bandLevels.data();
}

} // namespace spinroll
