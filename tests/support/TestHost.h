#pragma once

#include "support/Signals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <thread>

namespace spinroll::test
{
/** A host's transport. Set the fields between renders, not while an AudioThread runs. */
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override;
    void advance (int numSamples);

    double sampleRate = defaultRate;
    double bpm = 120.0;
    TimeSignature timeSignature { 4, 4 };
    bool givesTimeSignature = true;
    bool isPlaying = true;
    double ppq = 0.0;
    juce::int64 timeInSamples = 0;
};

/** Prepares a processor and renders through it as a host would. Declare it after the processor. */
class TestHost
{
public:
    explicit TestHost (juce::AudioProcessor&, double sampleRate = defaultRate, int blockSize = 512);
    ~TestHost();

    /** Prepares again, as after a change of the host's settings. */
    void prepare (double sampleRate, int blockSize);

    /** Cuts later renders into blocks of these lengths, in turn. They may be 0, or longer than announced. */
    void setBlockSizes (std::vector<int> sizes);

    /** Queues a message for the next render, at a sample counted from that render's start. Any thread. */
    void addMidi (const juce::MidiMessage&, int samplePosition = 0);

    /** Feeds the processor's first channels and returns its output channels. Inputs beyond those given are silent. */
    juce::AudioBuffer<float> render (const juce::AudioBuffer<float>& input);

    /** Feeds one signal to the first two channels and returns the left output. */
    Signal render (const Signal& input);
    Signal renderSilence (double seconds);

    /** Renders silent blocks and turns the message loop until the condition holds. False if it never did. */
    [[nodiscard]] bool renderUntil (const std::function<bool()>& condition);

    /** The heap calls that processBlock made since the last call of this. */
    int takeAllocationCount() noexcept { return numAllocations.exchange (0); }

    TestPlayHead& getPlayHead() noexcept { return playHead; }
    double getSampleRate() const noexcept { return playHead.sampleRate; }
    int getBlockSize() const noexcept { return announcedBlockSize; }

private:
    void processBlock (juce::AudioBuffer<float>&);

    juce::AudioProcessor& processor;
    TestPlayHead playHead;
    int announcedBlockSize = 0;
    std::vector<int> blockSizes;
    size_t numBlocks = 0;
    juce::CriticalSection midiLock;
    juce::MidiBuffer queuedMidi, blockMidi;
    std::atomic<int> numAllocations { 0 };

    JUCE_DECLARE_NON_COPYABLE (TestHost)
};

/** Loops an input through a host on a thread of its own, for as long as it lives. Declare it after the host. */
class AudioThread
{
public:
    enum class Pace
    {
        realTime,
        flatOut
    };

    explicit AudioThread (TestHost&, juce::AudioBuffer<float> loop = stereo (sine (440.0, 1.0)), Pace = Pace::realTime);
    ~AudioThread();

    /** Turns the message loop until so many more blocks have been rendered. */
    void waitForBlocks (int count);

    int getNumBlocks() const noexcept { return numBlocks; }

    /** The peak of the left output's latest block. */
    double getLatestPeak() const noexcept { return latestPeak; }

    /** False once any output sample was infinite or not a number. */
    bool wasAlwaysFinite() const noexcept { return alwaysFinite; }

private:
    void run (TestHost&, const juce::AudioBuffer<float>& loop, Pace);

    std::atomic<int> numBlocks { 0 };
    std::atomic<double> latestPeak { 0.0 };
    std::atomic<bool> alwaysFinite { true }, shouldStop { false };
    std::thread thread;
};
} // namespace spinroll::test
