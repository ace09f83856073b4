#pragma once

#include "core/InternalPlugin.h"
#include "dsp/FFT_Frame.h"
#include "dsp/MeasureRecording.h"
#include "dsp/MelFilterBank.h"
#include "dsp/SpectrumFeed.h"

namespace spinroll
{

/** The short-time spectral analyser: an effect, and a member of others, that leaves the audio as it is.

    It queues a mono mix for one spectrum view, can record the last measure for an FFT_History, and lends its transform
    to its owner. The view's work shares nothing with the transform's, so neither waits for the other.
*/
class FFTProcessor : public InternalPlugin
{
public:
    using Complex = std::complex<float>;
    using Window = SpectrumTransform::Window;

    FFTProcessor();
    ~FFTProcessor() override;

    const juce::String getName() const override { return "FFT Processor"; }

    /** Also sets the resolution to 100 ms. */
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    /** Each is a new spectrum view, which the caller owns. */
    juce::Component* createNativeUI() override;
    juce::Component* createFFTGraph() { return createNativeUI(); }

    //==============================================================================
    /** Sets the FFT size, rounded up to a power of two; a size below 2 is ignored. A change allocates, empties the
        queues and sends a change message. Safe while audio runs.
    */
    void setResolution (int size);
    void setResMs (float milliseconds);

    /** The callback runs on the resizing thread after each change of size. Null removes it. */
    void setResolutionCallback (std::function<void()> callback);

    /** Any thread, like the rest of this group. */
    int getFftSize() const noexcept { return fftSize; }

    /** The spacing of frames, in samples or as a fraction of the size. */
    void setSpacing (float samples) noexcept { hop = samples; }
    void setOverlap (float fraction) noexcept { hop = static_cast<float> (fftSize) * fraction; }
    float getHop() const noexcept { return hop; }

    void setWindowType (Window newType) noexcept { windowType = newType; }
    bool isSignalPresent() const noexcept { return signalPresent; }

    /** The millisecond counter when audio last arrived. */
    juce::uint32 getLastProcessTime() const noexcept { return lastProcessTime; }

    /** A MIDI note for getNoteName(), which is empty outside 1...119. */
    void setCurrentNote (int note) noexcept { currentNote = note; }
    juce::String getNoteName() const;

    //==============================================================================
    /** Audio thread. Queues the first channel of each for getMelDiffSpec(), in place of a processBlock(). */
    void process_difference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) noexcept;

    int getNumReadyInQueue() const noexcept { return feed.getNumReady(); }

    /** Message thread; each result is valid until the next of these calls. See SpectrumFeed. */
    const float* getMelSpectrum (int numBands, bool logScale);
    const float* getMelDiffSpec (int numBands);
    const float* getCurrentFFT();

    //==============================================================================
    /** Any thread; they allocate nothing. Both arrays hold getFftSize() values, and the inverse undoes the transform.
     */
    void calculateFFT (std::span<const float> samples, std::span<Complex> spectrum, bool applyWindow) noexcept;
    void inverseFFT (std::span<float> samples, std::span<const Complex> spectrum) noexcept;

    //==============================================================================
    /** Keeps the last measure, aligned to the host's position. Set it before preparing. */
    void setRecordMeasure (bool shouldRecord) noexcept { recordMeasure = shouldRecord; }

    /** Audio thread. Records a block behind the last one. */
    void writeToSTFTBuffer (const juce::AudioBuffer<float>& block) { recording.append (block); }

    /** Any thread. */
    void resetSTFT() noexcept { recording.reset(); }
    bool is_STFT_available (int start, int numSamples) const noexcept
    {
        return recording.isComplete (start, numSamples);
    }

    /** Not the audio thread. Fills a frame from the recording, unless that has no length, and transforms it. */
    void read_STFT (int start, int numSamples, FFT_Frame& frame);
    void calculateFrameSpectrum (FFT_Frame& frame);

private:
    void noteInput (bool hasSignal) noexcept;
    juce::int64 getHostPosition() const;

    std::atomic<int> fftSize { 0 };
    std::atomic<float> hop { 0.0f };
    std::atomic<Window> windowType { Window::hann };
    std::atomic<bool> recordMeasure { false }, signalPresent { false };
    std::atomic<juce::uint32> lastProcessTime { 0 };
    std::atomic<int> currentNote { -1 };

    SpectrumFeed feed;
    MeasureRecording recording;

    juce::CriticalSection resizeLock; ///< also for the callback; taken before transformLock
    std::function<void()> resolutionCallback;

    juce::CriticalSection transformLock; ///< for the three below
    std::unique_ptr<SpectrumTransform> transform;
    std::vector<float> frameSamples;
    std::vector<Complex> frameSpectrum;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FFTProcessor)
};

} // namespace spinroll
