/*
 * Plays the host's part around a processor. render cuts its input into blocks and gives each one
 * its share of the queued MIDI, and processBlock runs the processor and moves the transport on.
 * The transport and the turn of block sizes carry over from one render to the next, so successive
 * renders form one continuous stretch. AudioThread calls render over and over from its own thread;
 * only the MIDI queue has a lock of its own for use from other threads.
 */
#include "support/TestHost.h"

#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace spinroll::test
{
juce::Optional<juce::AudioPlayHead::PositionInfo> TestPlayHead::getPosition() const
{
    // In 6/8 a bar lasts 4 * 6 / 8 = 3 quarters, so at ppq 7.5 the last bar started at floor (2.5)
    // * 3 = 6.
    const auto quartersPerBar = 4.0 * timeSignature.numerator / timeSignature.denominator;

    PositionInfo info;
    info.setBpm (bpm);
    if (givesTimeSignature)
        info.setTimeSignature (timeSignature);

    info.setIsPlaying (isPlaying);
    info.setPpqPosition (ppq);
    info.setPpqPositionOfLastBarStart (std::floor (ppq / quartersPerBar) * quartersPerBar);
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds ((double) timeInSamples / sampleRate);
    return info;
}

void TestPlayHead::advance (int numSamples)
{
    if (! isPlaying)
        return;

    timeInSamples += numSamples;
    // Samples to seconds to quarters: 24000 samples at 48 kHz are 0.5 s, which is one quarter at
    // 120 bpm.
    ppq += numSamples / sampleRate * bpm / 60.0;
}

TestHost::TestHost (juce::AudioProcessor& processorToHost, double sampleRate, int blockSize)
    : processor (processorToHost)
{
    constexpr size_t midiBytes = 8192;
    // Reserved here because a processor may add events to this buffer, and its growth would count
    // as an allocation of processBlock.
    blockMidi.ensureSize (midiBytes);
    processor.setPlayHead (&playHead);
    prepare (sampleRate, blockSize);
}

TestHost::~TestHost()
{
    processor.releaseResources();
    // The play head is a member of this host, so the processor must let go of it before it is
    // destroyed.
    processor.setPlayHead (nullptr);
}

void TestHost::prepare (double sampleRate, int blockSize)
{
    playHead.sampleRate = sampleRate;
    announcedBlockSize = blockSize;
    // Drops any sizes set earlier: after preparing again, call setBlockSizes again for uneven
    // blocks.
    setBlockSizes ({ blockSize });
    // Comes before prepareToPlay, so that the processor's own getSampleRate and getBlockSize are
    // already right in there.
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void TestHost::setBlockSizes (std::vector<int> sizes)
{
    blockSizes = std::move (sizes);
    numBlocks = 0;
}

void TestHost::addMidi (const juce::MidiMessage& message, int samplePosition)
{
    const juce::ScopedLock lock (midiLock);
    queuedMidi.addEvent (message, samplePosition);
}

juce::AudioBuffer<float> TestHost::render (const juce::AudioBuffer<float>& input)
{
    const auto length = input.getNumSamples();
    const auto numOutputs = std::max (processor.getTotalNumOutputChannels(), 1);
    // JUCE processes in place, so the buffer needs room for the inputs or the outputs, whichever
    // are more.
    juce::AudioBuffer<float> audio (std::max (processor.getTotalNumInputChannels(), numOutputs), length);
    audio.clear();

    for (int index = 0; index < std::min (input.getNumChannels(), audio.getNumChannels()); ++index)
        audio.copyFrom (index, 0, input, index, 0, length);

    juce::MidiBuffer midi;
    {
        const juce::ScopedLock lock (midiLock);
        // Takes the whole queue at once and holds the lock only briefly. Events at or past the end
        // of this render are dropped, not kept for the next.
        midi.swapWith (queuedMidi);
    }

    for (int start = 0; start < length;)
    {
        // At least one size must be above 0 for the loop to advance. Sizes { 0, 300 } cut 512
        // samples into 0, 300, 0 and 212.
        const auto blockLength = std::min (blockSizes[numBlocks++ % blockSizes.size()], length - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, blockLength);
        blockMidi.clear();
        // Counts from the block's start: an event at 700 reaches the block that begins at 512 as
        // 188.
        blockMidi.addEvents (midi, start, blockLength, -start);
        processBlock (block);
        start += blockLength;
    }

    audio.setSize (numOutputs, length, true);
    return audio;
}

void TestHost::processBlock (juce::AudioBuffer<float>& block)
{
    const juce::ScopedLock lock (processor.getCallbackLock());
    // Counting starts after the lock is taken and spans only the processor's work, not the
    // preparation in render.
    const AllocationCounter allocations;

    if (processor.isSuspended())
        block.clear();
    else
        processor.processBlock (block, blockMidi);

    numAllocations += allocations.getCount();
    playHead.advance (block.getNumSamples());
}

Signal TestHost::render (const Signal& input)
{
    return channel (render (stereo (input)));
}

Signal TestHost::renderSilence (double seconds)
{
    return render (silence (seconds, getSampleRate()));
}

bool TestHost::renderUntil (const std::function<bool()>& condition)
{
    return waitUntil (
        [&]
        {
            // Rendering comes before the check, so the condition is judged after at least one
            // block.
            render (Signal ((size_t) announcedBlockSize));
            return condition();
        });
}

// The thread is the last member, so the atomics that run uses exist before it starts.
AudioThread::AudioThread (TestHost& host, juce::AudioBuffer<float> loop, Pace pace)
    : thread ([this, &host, input = std::move (loop), pace] { run (host, input, pace); })
{
}

AudioThread::~AudioThread()
{
    // The flag has to come before the join, as run ends only when it sees it.
    shouldStop = true;
    thread.join();
}

void AudioThread::waitForBlocks (int count)
{
    // A block already under way counts as the first; ask for two to be sure that one began after
    // this call.
    const auto target = numBlocks + count;
    EXPECT_TRUE (waitUntil ([&] { return numBlocks >= target; }, 120.0)) << "The audio thread is stuck";
}

void AudioThread::run (TestHost& host, const juce::AudioBuffer<float>& loop, Pace pace)
{
    juce::AudioBuffer<float> block (loop.getNumChannels(), host.getBlockSize());
    const std::chrono::duration<double> blockTime (block.getNumSamples() / host.getSampleRate());

    // The position wraps on its own, so the loop's length need not be a multiple of the block's.
    // The count goes up after the peak and the finite check are stored, so whoever waits for a
    // block finds its results.
    for (int position = 0; ! shouldStop; ++numBlocks)
    {
        const auto blockStart = std::chrono::steady_clock::now();

        for (int i = 0; i < block.getNumSamples(); ++i, position = (position + 1) % loop.getNumSamples())
            for (int index = 0; index < block.getNumChannels(); ++index)
                block.setSample (index, i, loop.getSample (index, position));

        const auto left = channel (host.render (block));
        latestPeak = peak (left);

        if (! allFinite (left))
            alwaysFinite = false;

        // Even flat out it pauses, or a thread that waits for one of the audio thread's locks might never get it.
        std::this_thread::sleep_until (blockStart + (pace == Pace::realTime ? blockTime : 0.0 * blockTime));
        std::this_thread::sleep_for (std::chrono::microseconds (20));
    }
}
} // namespace spinroll::test
