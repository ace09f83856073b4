#pragma once

#include "dsp/LiveResampler.h"
#include "turntable/StreamLevels.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class Turntable;

/** Makes the live input scratchable: records it into a ring of one minute, and plays the ring back along a deck's
    speeds. The read head never passes the write head, so it never plays what has not arrived.
*/
class ScratchableStream : public juce::AudioProcessor
{
public:
    ScratchableStream() = default;

    /** Without a deck the stream records, and passes its input on. */
    void linkToTurntable (Turntable* deckToFollow) noexcept { deck = deckToFollow; }

    /** Empties the ring. */
    void prepareToPlay (double sampleRate, int blockSize) override;

    /** Audio thread, after the deck has processed the same block. Records the block and replaces it. */
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;

    /** Audio thread, before processBlock(). While nobody hears the stream, its read head moves without reading where
        that leaves it as it would be; the block then comes out silent.
    */
    void setOutputHeard (bool isHeard) noexcept { outputIsHeard = isHeard; }

    /** Any thread. The read head jumps to the present at the next block. */
    void resync() noexcept { resyncWanted = true; }

    /** Not the audio thread. Silences the ring. */
    void clear();

    /** Where a copy is taken: the read head, or the write head, which is the present. */
    enum class Head
    {
        read,
        write
    };

    /** Not the audio thread. Fills a stereo buffer up to `split` with what lies before a head, and from there on with
       as much as has been recorded after it. Returns the length of that second part. Samples that the ring cannot
       supply are left as they are.
    */
    int copyAudioTo (juce::AudioBuffer<float>& destination, int split, Head around = Head::read) const;

    /** Not the audio thread. Adds the levels of a window centred on the read head to the points. */
    void addToRMSArray (std::span<float> points, int windowLength) const;

    const juce::String getName() const override { return "Scratchable Stream"; }
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    void record (const juce::AudioBuffer<float>& block) noexcept;
    void play (juce::AudioBuffer<float>& block, std::span<float> speeds, double distanceToWriteHead) noexcept;
    int getWriteIndex() const noexcept { return writeIndex; }
    void emptyRing();

    Turntable* deck = nullptr;
    LiveResampler resampler;
    double readPosition = 0.0; ///< in the ring
    bool outputIsHeard = true;
    std::atomic<bool> resyncWanted { false };

    juce::CriticalSection readersLock; ///< keeps the ring in place for the other threads; never the audio thread's
    juce::AudioBuffer<float> ring;
    std::array<float*, 2> channels {};
    StreamLevels levels;
    std::atomic<juce::int64> writeTime { 0 }, readTime { 0 }; ///< in samples since the preparation
    int writeIndex = 0; ///< the write time in the ring, kept as it moves rather than divided out for each use

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScratchableStream)
};
} // namespace spinroll
