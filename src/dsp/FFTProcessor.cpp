/*
 * Passes incoming audio on two ways without altering it: into the queue of a SpectrumFeed, from
 * which the spectrum getters read, and into a recording of the last measure, from which
 * read_STFT() fills frames. A separate transform, guarded by transformLock, serves those frames
 * and outside callers. setResolution() resizes both the feed and that transform, one resize at a
 * time, and then tells the callback and the change listeners.
 */
#include "dsp/FFTProcessor.h"

#include "core/MySharedData.h"

namespace spinroll
{

namespace
{
constexpr int initialSize = 2048;
constexpr int smallestSize = 2;
constexpr int largestSize = 1 << 20;
constexpr float preparedResolutionMs = 100.0f;
// An RMS level of -100 dB relative to 1.0.
constexpr float quietestSignal = 1.0e-5f;

constexpr double initialRecordingSeconds = 2.0;

/** A measure of 4/4 at 30 BPM: down to that, a change of tempo does not allocate. */
constexpr double reservedRecordingSeconds = 8.0;

constexpr std::array noteNames { "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B " };
constexpr int highestNamedNote = 119;

float measureLevel (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = std::min (buffer.getNumChannels(), 2);
    float level = 0.0f;

    // With no channels the loop does not run, which also avoids dividing by zero.
    for (int channel = 0; channel < numChannels; ++channel)
        level += buffer.getRMSLevel (channel, 0, buffer.getNumSamples()) / static_cast<float> (numChannels);

    return level;
}
} // namespace

FFTProcessor::FFTProcessor() : InternalPlugin (INTERNAL_PLUGIN_TYPE::fft)
{
    enabled.setParamValue (1.0f, false);
    // Builds the first transform, which calculateFFT() and inverseFFT() use unchecked, and sets
    // the hop to 1024, half the size.
    setResolution (initialSize);
    initParams();
}

FFTProcessor::~FFTProcessor()
{
    stopLoadThreads();
}

void FFTProcessor::prepareToPlay_internal (double sampleRate, int)
{
    // The switch is read here, so turning it on later reserves nothing until the next preparation.
    // At 48 kHz this asks for 96000 samples, with room for 384000.
    if (recordMeasure)
        recording.prepare (static_cast<int> (initialRecordingSeconds * sampleRate),
                           static_cast<int> (reservedRecordingSeconds * sampleRate));

    setResMs (preparedResolutionMs);
}

void FFTProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (! enabled.isOn())
        return;

    noteInput (measureLevel (buffer) >= quietestSignal);
    feed.pushMono (buffer);

    if (recordMeasure)
        recording.writeAt (getHostPosition(), shared->getMeasureLengthSamples(), buffer);
}

void FFTProcessor::process_difference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) noexcept
{
    noteInput (true);
    feed.pushPair (a, b);
}

void FFTProcessor::noteInput (bool hasSignal) noexcept
{
    signalPresent = hasSignal;
    lastProcessTime = juce::Time::getMillisecondCounter();
}

juce::int64 FFTProcessor::getHostPosition() const
{
    if (const auto* transport = getPlayHeadForMembers())
        if (const auto position = transport->getPosition())
            return position->getTimeInSamples().orFallback (0);

    return 0;
}

void FFTProcessor::setResolution (int size)
{
    if (size < smallestSize)
        return;

    // Clamped before rounding, so the result cannot exceed largestSize, itself a power of two. A
    // size of 3000 becomes 4096.
    size = juce::nextPowerOfTwo (std::min (size, largestSize));
    const juce::ScopedLock resizing (resizeLock);

    if (size == fftSize)
        return;

    // Built before transformLock is taken, so that users of the transform wait only for the swap.
    // After it, `spare` holds the old transform, which is freed on return, outside that lock.
    auto spare = std::make_unique<SpectrumTransform> (size);
    feed.setSize (size);

    {
        const juce::ScopedLock guard (transformLock);
        std::swap (transform, spare);
        fftSize = size;
    }

    // Only a hop of zero is filled in. Otherwise the hop keeps its number of samples: 1024 is half
    // of 2048, but an eighth of 8192.
    if (hop == 0.0f)
        setOverlap (0.5f);

    if (resolutionCallback != nullptr)
        resolutionCallback();

    sendChangeMessageSoon();
}

void FFTProcessor::setResMs (float milliseconds)
{
    const float numSamples = milliseconds / 1000.0f * getWorkingSampleRate();
    // The limit comes before the cast, since converting a float beyond the range of int is
    // undefined. A sample rate of 0 gives size 0, which setResolution() ignores.
    setResolution (numSamples > 0.0f ? static_cast<int> (std::min<float> (numSamples, largestSize)) : 0);
}

void FFTProcessor::setResolutionCallback (std::function<void()> callback)
{
    // Waits for a callback that is running on another thread, so the old one is out of use there
    // once this returns.
    const juce::ScopedLock guard (resizeLock);
    resolutionCallback = std::move (callback);
}

juce::String FFTProcessor::getNoteName() const
{
    // Read once, so that the value tested is the value named. Note 61 is octave 5, pitch class 1:
    // "C# 5".
    const int note = currentNote;

    if (note < 1 || note > highestNamedNote)
        return {};

    const auto [octave, pitchClass] = std::div (note, static_cast<int> (noteNames.size()));
    return juce::String (noteNames[static_cast<size_t> (pitchClass)]) + " " + juce::String (octave);
}

const float* FFTProcessor::getMelSpectrum (int numBands, bool logScale)
{
    return feed.readMelBands (numBands, static_cast<float> (shared->getSampleRate()), logScale, windowType);
}

const float* FFTProcessor::getMelDiffSpec (int numBands)
{
    return feed.readMelDifference (numBands, static_cast<float> (shared->getSampleRate()), windowType);
}

const float* FFTProcessor::getCurrentFFT()
{
    return feed.readMagnitudes (windowType);
}

void FFTProcessor::calculateFFT (std::span<const float> samples, std::span<Complex> spectrum, bool applyWindow) noexcept
{
    // The lock is re-entrant, which read_STFT() and calculateFrameSpectrum() need, as they already
    // hold it when they get here.
    const juce::ScopedLock guard (transformLock);
    transform->forward (samples, spectrum, applyWindow ? windowType.load() : Window::none);
}

void FFTProcessor::inverseFFT (std::span<float> samples, std::span<const Complex> spectrum) noexcept
{
    const juce::ScopedLock guard (transformLock);
    transform->inverse (spectrum, samples);
}

void FFTProcessor::read_STFT (int start, int numSamples, FFT_Frame& frame)
{
    const juce::ScopedLock guard (transformLock);
    const auto count = static_cast<size_t> (std::max (numSamples, 0));
    // A frame takes twice as many samples as its size. For 2048, the recording is read into the
    // first 2048 of 4096 values and the rest stay zero.
    frameSamples.assign (2 * count, 0.0f);

    const auto recordingLength =
        static_cast<float> (recording.readMono (start, std::span (frameSamples).first (count)));

    if (recordingLength <= 0.0f)
        return;

    frame.setTimeData (frameSamples);
    frame.setPlaceInRecording (static_cast<float> (start) / recordingLength,
                               static_cast<float> (count) / recordingLength);
    calculateFrameSpectrum (frame);
}

void FFTProcessor::calculateFrameSpectrum (FFT_Frame& frame)
{
    const juce::ScopedLock guard (transformLock);
    frameSpectrum.assign (static_cast<size_t> (frame.getSize()), {});
    calculateFFT (frame.getTimeData(), frameSpectrum, true);
    frame.setSpectrum (frameSpectrum);
}

} // namespace spinroll
