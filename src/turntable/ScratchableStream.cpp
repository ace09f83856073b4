/*
 * Records the input into a ring and, while a deck is linked, replaces each block with the ring
 * played along that deck's speeds. processBlock() handles a pending resync, measures how far the
 * read head lags, lets record() advance the write head and play() the read head, then publishes
 * the read time. copyAudioTo() and addToRMSArray() use the published times to find samples and
 * levels from other threads. readersLock keeps those two out while the ring is set up or emptied;
 * the callback lock makes processBlock() skip a block during clear().
 */
#include "turntable/ScratchableStream.h"

#include "dsp/SpeedReach.h"
#include "support/SteadyValues.h"
#include "turntable/MeterPhase.h"
#include "turntable/Turntable.h"

namespace spinroll
{
namespace
{
constexpr int ringSeconds = 60;
constexpr double roundingAllowance = 0.001;
} // namespace

void ScratchableStream::prepareToPlay (double sampleRate, int blockSize)
{
    resampler.prepareToPlay ((int) sampleRate);
    resampler.setAntiAliasEnabled (true);
    resampler.setRiaaEnabled (false);
    resampler.setFadesAtStandstill (true);
    setPlayConfigDetails (2, 2, sampleRate, blockSize);

    const juce::ScopedLock noReaders (readersLock);
    ring.setSize (2, (int) (sampleRate * ringSeconds));
    emptyRing();
}

void ScratchableStream::clear()
{
    const juce::ScopedLock noReaders (readersLock), noBlock (getCallbackLock());

    // Before the first prepareToPlay() the ring has no channels to take pointers from.
    if (ring.getNumSamples() > 0)
        emptyRing();
}

void ScratchableStream::emptyRing()
{
    ring.clear();
    // The pointers must be taken after the clear: getWritePointer() marks the buffer as no longer
    // clear. In the other order the ring would stay marked clear while record() writes through
    // these pointers, and a later clear() would skip the zeroing.
    channels = { ring.getWritePointer (0), ring.getWritePointer (1) };
    levels.prepare (ring.getNumSamples());
    readPosition = 0.0;
    writeTime = readTime = 0;
    writeIndex = 0;
}

void ScratchableStream::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer&)
{
    const juce::ScopedTryLock unlessBeingCleared (getCallbackLock());
    const auto numSamples = block.getNumSamples();

    if (! unlessBeingCleared.isLocked() || ring.getNumSamples() == 0 || numSamples == 0)
        return;

    // A skipped block returns above this line, so the request stays pending until a block is
    // really processed.
    if (resyncWanted.exchange (false))
        readPosition = getWriteIndex();

    // Measured before record() moves the write head. Adding the block's length afterwards gives
    // the full distance, which wrapping after the move could fold back to a small one.
    const auto lag = wrapPosition (getWriteIndex() - readPosition, ring.getNumSamples());
    record (block);

    // Speeds of another length do not belong to this block. The input then passes unchanged, and
    // the read head waits at the present.
    if (deck != nullptr && (int) deck->getSpeedArray().size() == numSamples)
        play (block, deck->getSpeedArray(), lag + numSamples);
    else
        readPosition = getWriteIndex();

    // Only this thread writes the two times, and a view reads each on its own: release stores are enough.
    const auto lagBehind =
        (juce::int64) std::ceil (wrapPosition (getWriteIndex() - readPosition, ring.getNumSamples()));
    readTime.store (writeTime.load (std::memory_order_relaxed) - lagBehind, std::memory_order_release);
}

void ScratchableStream::record (const juce::AudioBuffer<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();

    for (int channel = 0; channel < std::min (2, block.getNumChannels()); ++channel)
    {
        const auto* input = block.getReadPointer (channel);

        // In at most two runs, either side of the ring's end.
        for (int done = 0, index = getWriteIndex(); done < numSamples; index = 0)
        {
            // With 2,646,000 samples in the ring and the index at 2,645,900, a block of 512 is
            // written as 100 and then 412 samples.
            const auto length = std::min (numSamples - done, ring.getNumSamples() - index);
            std::transform (input + done, input + done + length, channels[(size_t) channel] + index,
                            [] (float sample) { return std::isfinite (sample) ? sample : 0.0f; });
            done += length;
        }
    }

    levels.add (block);
    writeTime.store (writeTime.load (std::memory_order_relaxed) + numSamples, std::memory_order_release);

    if (const auto moved = (juce::int64) writeIndex + numSamples; moved < ring.getNumSamples())
        writeIndex = (int) moved;
    else
        writeIndex = (int) (moved % ring.getNumSamples());
}

void ScratchableStream::play (juce::AudioBuffer<float>& block, std::span<float> speeds,
                              double distanceToWriteHead) noexcept
{
    // Most blocks stay well behind the write head, which the sizes of the speeds tell without following the read. At
    // one speed throughout the walk is a product, exactly the sum that it replaces: a float times a block's count of
    // samples fits a double's mantissa.
    const auto mayReachWriteHead = ! (reachOf (speeds) < distanceToWriteHead - roundingAllowance);
    // Staying at 0 means no contact, because the distance is at least the block's length.
    auto furthest = 0.0;

    if (mayReachWriteHead && ! speeds.empty() && holdsOneValue (speeds))
        furthest = std::max (0.0, (double) speeds.front() * (double) speeds.size());
    else if (mayReachWriteHead)
        for (auto moved = 0.0; const auto speed : speeds)
            furthest = std::max (furthest, moved += speed);

    const auto reachesWriteHead = furthest >= distanceToWriteHead - roundingAllowance;

    // A lag of 100 and a block of 400 leave 500 samples to travel. A speed of 1.5 would cover 600,
    // so the block is played at 500 / 400 = 1.25 and ends on the write head.
    if (reachesWriteHead)
        std::ranges::fill (speeds, (float) (distanceToWriteHead / (double) speeds.size()));

    block.clear();
    readPosition =
        outputIsHeard
            ? resampler.resample_Using_Freq_Array (&ring, block, speeds, readPosition, LiveResampler::Ends::wrap)
            : resampler.skip_Using_Freq_Array (&ring, block, speeds, readPosition, LiveResampler::Ends::wrap);

    // The float speeds can land a hair past the write head, which the next block would wrap into a
    // lag of almost the whole ring.
    if (reachesWriteHead)
        readPosition = getWriteIndex();
}

int ScratchableStream::copyAudioTo (juce::AudioBuffer<float>& destination, int split, Head around) const
{
    const juce::ScopedLock reading (readersLock);
    const auto length = ring.getNumSamples();

    if (length == 0 || ! juce::isPositiveAndNotGreaterThan (split, destination.getNumSamples()))
        return 0;

    // The ring's oldest second is left alone: the write head may get there during the copy.
    const auto now = writeTime.load();
    const auto head = around == Head::read ? readTime.load() : now;
    const auto oldest = std::max<juce::int64> (0, now - length + length / ringSeconds);
    const auto end = std::min (now, head + destination.getNumSamples() - split);

    for (int channel = 0; channel < std::min (2, destination.getNumChannels()); ++channel)
    {
        // With a split of 600 in a buffer of 1,000, the head at 10,000 and the present at 10,250,
        // times 9,400 to 10,249 go to indices 0 to 849, and the result is 250.
        for (auto time = std::max (oldest, head - split); time < end;)
        {
            const auto index = (int) (time % length);
            const auto count = (int) std::min<juce::int64> (end - time, length - index);
            destination.copyFrom (channel, (int) (time - head) + split, channels[(size_t) channel] + index, count);
            time += count;
        }
    }

    return (int) (end - head);
}

void ScratchableStream::addToRMSArray (std::span<float> points, int windowLength) const
{
    const auto step = points.empty() ? 0 : windowLength / (int) points.size();

    if (step < 1)
        return;

    // Starting on a multiple of the step keeps the outline from shimmering as it scrolls.
    const juce::ScopedLock reading (readersLock);
    // For 100 points with a step of 10, read times 10,000 to 10,009 all start at 9,500. Soon after
    // a start this is negative, where getLevel() gives 0.
    auto time = (readTime / step - (juce::int64) points.size() / 2) * step;

    for (auto& point : points)
    {
        point += levels.getLevel (time, step);
        time += step;
    }
}
} // namespace spinroll
