#include "dsp/FFT_History.h"

#include "core/MySharedData.h"
#include "dsp/FFTProcessor.h"
#include "dsp/Interpolation.h"

namespace spinroll
{

namespace
{
constexpr int pauseMs = 2;
constexpr int waitForEver = -1;
constexpr int fewestBeats = 2;
constexpr int mostBeats = 20;
} // namespace

FFT_History::FFT_History (FFTProcessor* analyser) : juce::Thread ("Frame Allocator"), source (analyser)
{
    refreshFrames();
    source->setResolutionCallback ([this] { startThread(); });
}

FFT_History::~FFT_History()
{
    source->setResolutionCallback (nullptr);
    stopThread (waitForEver);
}

void FFT_History::resetFFT() noexcept
{
    currentFrame = 0;
    source->resetSTFT();
}

void FFT_History::run()
{
    while (! threadShouldExit())
    {
        if (frameSize != source->getFftSize())
            refreshFrames();

        process_frames();
        wait (pauseMs);
    }
}

void FFT_History::refreshFrames()
{
    frameSize = source->getFftSize();

    for (auto& frame : frames)
    {
        auto spare = std::make_unique<FFT_Frame> (frameSize);
        const juce::ScopedLock guard (frameLock);
        std::swap (frame, spare);
    }
}

int FFT_History::findFrameAtTransport() const
{
    const auto& transport = sharedData->getTransport();
    const int beats = std::clamp (transport.getSignatureNumerator(), fewestBeats, mostBeats);
    const double ppq = std::max (transport.getPpqPosition(), 0.0);
    return static_cast<int> (wrapPosition (ppq, beats) / beats * numFrames) % numFrames;
}

void FFT_History::process_frames()
{
    if (! sharedData->getTransport().isPlaying())
    {
        resetFFT();
        return;
    }

    const int target = findFrameAtTransport();
    const int hop = sharedData->getMeasureLengthSamples() / numFrames;

    for (int index = currentFrame; index != target && ! threadShouldExit(); index = currentFrame)
    {
        if (frameSize != source->getFftSize() || ! source->is_STFT_available (hop * index, frameSize))
            return;

        readFrame (index, hop);
        currentFrame = (index + 1) % numFrames;
    }
}

void FFT_History::readFrame (int index, int hop)
{
    const juce::ScopedLock guard (frameLock);
    auto& frame = *frames[static_cast<size_t> (index)];
    const auto& previous = *frames[static_cast<size_t> (wrapIndex (index - 1, numFrames))];

    frame.clear();
    source->read_STFT (hop * index, frameSize, frame);
    frame.refreshSpectrumStats();
    frame.calculateChangeFrom (previous, hop);
    frame.calculateMelSpectrum (FFT_Frame::defaultNumBands, static_cast<float> (sharedData->getSampleRate()));
    frame.calculateMelChange (previous);
    frame.calculateMFCC (mfccEngine, false, mfccWork, mfccSpectrum);
}

} // namespace spinroll
