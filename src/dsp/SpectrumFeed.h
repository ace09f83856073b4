#pragma once

#include "dsp/SpectrumTransform.h"
#include "support/LockFreeQueue.h"

#include <optional>

namespace spinroll
{

/** Carries one or two signals from the audio thread to one view, and gives that view their spectra.

    The writer never waits: a block that arrives during a resize is skipped. The reading side has work space of its
    own, made when it first reads. What it returns is valid until its next call.
*/
class SpectrumFeed
{
public:
    using Window = SpectrumTransform::Window;

    /** Any thread but the audio thread. A power of two. Empties the queues. */
    void setSize (int newSize);

    /** Audio thread. Queues the mean of the first two channels; of a long block, only the end. */
    void pushMono (const juce::AudioBuffer<float>& block) noexcept;

    /** Audio thread. Queues the first channel of each. */
    void pushPair (const juce::AudioBuffer<float>& first, const juce::AudioBuffer<float>& second) noexcept;

    /** Any thread. */
    int getNumReady() const noexcept { return pipeA.getQueue().getNumReady(); }

    /** The first signal's mel bands, which stay as they were until over an eighth of the size has been queued. */
    const float* readMelBands (int numBands, float sampleRate, bool logScale, Window);

    /** The second signal's log10 mel bands less the first's; 0 where either is empty. */
    const float* readMelDifference (int numBands, float sampleRate, Window);

    /** The magnitudes of all the first signal's bins. */
    const float* readMagnitudes (Window);

private:
    /** A queue, and the newest samples that have come out of it. */
    class FFT_DataPipe
    {
    public:
        LockFreeQueue& getQueue() noexcept { return queue; }
        const LockFreeQueue& getQueue() const noexcept { return queue; }

        /** Takes what is waiting, and fills the destination with the newest samples, oldest first. */
        void drain (std::span<float> destination);

    private:
        LockFreeQueue queue;
        juce::Array<float> ring;
        int ringWritePos = 0;
    };

    void prepareReader (int numBands);
    bool hasEnoughWaiting() const noexcept;
    void measureBands (std::span<const float> samples, std::span<float> levels, float sampleRate, bool logScale,
                       Window);

    juce::CriticalSection readerLock, pipeLock; // a resize holds both, in this order
    int size = 0;
    FFT_DataPipe pipeA, pipeB;

    std::optional<SpectrumTransform> transform;
    std::vector<float> samplesA, samplesB, bandLevels, referenceLevels;
    std::vector<std::complex<float>> spectrumWork;
};

} // namespace spinroll
