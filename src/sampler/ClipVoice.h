#pragma once

#include "dsp/SimpleResampler.h"
#include "dsp/SkipFader.h"

namespace spinroll
{
/** Plays a stereo clip along a curve of speeds, and fades over every start, jump and stop.

    A block is rendered in stretches: begin(), then renderUntil() and the changes in the order of their samples, and a
    last renderUntil() to the block's end. One thread at a time; any thread may read the position.
*/
class ClipVoice
{
public:
    /** What a block plays. It must stay valid until the block is done. */
    struct Source
    {
        const juce::AudioBuffer<float>* clip = nullptr; ///< null when there is nothing to read
        std::span<const float> speeds;                  ///< one per sample, while there is something to play
        bool wraps = false;
    };

    void prepare (double sampleRate, int blockSize);

    /** Defined here, so that the caller's source goes straight into the voice. */
    void begin (int numSamples, const Source& newSource) noexcept
    {
        source = newSource;
        numRendered = 0;

        // Every stretch of the block is written over by renderUntil(), read or cleared, so what the last block left
        // here is not cleared first.
        output.setSize (2, numSamples, false, false, true);
    }

    void renderUntil (int sample) noexcept;
    int getNumRendered() const noexcept { return numRendered; }

    /** Both act at the sample that is rendered next. */
    void jumpTo (double newPosition) noexcept;
    void stop() noexcept;

    /** True when the voice is stopped and its last fade is over, so that a block renders silence. */
    bool isSilent() const noexcept { return ! isSounding && ! jumpFader.isFading(); }

    /** In place of begin() and renderUntil() for a silent voice: the block's output is silence, marked as such. */
    void renderSilence (int numSamples) noexcept;

    /** Between blocks: stops with a tail read from `clip`, which must hold what the voice has been playing. For a clip
        that is about to be replaced, whose samples must not be read again afterwards.
    */
    void stopReading (const juce::AudioBuffer<float>& clip) noexcept;

    /** In samples of the clip. Without wrapping it runs on past both ends, where the voice is silent. */
    double getPosition() const noexcept { return position; }
    void setPosition (double newPosition) noexcept { storePosition (newPosition); }

    const juce::AudioBuffer<float>& getOutput() const noexcept { return output; }

private:
    int getClipLength() const noexcept { return source.clip != nullptr ? source.clip->getNumSamples() : 0; }
    double read (juce::AudioBuffer<float>& destination, int start, std::span<const float> speeds) noexcept;
    void fadeAtEnds (float* samples, std::span<const float> speeds) const noexcept;
    void startCrossfade() noexcept;

    /** The other threads only look at the position, or move it under the lock of the voice's owner, so a store
        needs no fence of its own. */
    void storePosition (double newPosition) noexcept { position.store (newPosition, std::memory_order_relaxed); }

    SimpleResampler resampler;
    SkipFader jumpFader;
    juce::AudioBuffer<float> output, jumpBuffer;
    std::vector<float> tailSpeeds;

    Source source;
    int numRendered = 0;
    std::atomic<double> position { 0.0 };
    bool isSounding = false;
    int fadeInLeft = 0;
    float lastSpeed = 0.0f;
    std::array<float, 2> lastSamples {};
};
} // namespace spinroll
