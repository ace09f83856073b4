#pragma once

#include "dsp/FFT_Frame.h"

#include <atomic>
#include <memory>

namespace spinroll
{

class FFTProcessor;
class MySharedData;

/** One measure of analysed frames, from the recording of an analyser that must outlive it.

    Its "Frame Allocator" thread starts when the analyser's size next changes, at the latest at the first preparation.
    While the transport plays, it analyses each frame as soon as its samples are complete, up to the play position.
*/
class FFT_History : public juce::Thread
{
public:
    static constexpr int numFrames = 128;

    explicit FFT_History (FFTProcessor* analyser);
    ~FFT_History() override;

    FFTProcessor* getSource() const noexcept { return source; }

    /** Any thread. The next frame to be analysed; 0 while the transport stands. */
    int getCurrentFrame() const noexcept { return currentFrame; }

    /** Not the audio thread. Calls read (const FFT_Frame&) while that frame cannot change, and returns its result. */
    template <typename Read>
    auto withFrame (int index, Read&& read) const
    {
        const juce::ScopedLock guard (frameLock);
        return read (std::as_const (*frames[static_cast<size_t> (std::clamp (index, 0, numFrames - 1))]));
    }

    /** Goes back to the first frame, and empties the analyser's recording. */
    void resetFFT() noexcept;

private:
    void run() override;
    void refreshFrames();
    void process_frames();
    int findFrameAtTransport() const;
    void readFrame (int index, int hop);

    juce::SharedResourcePointer<MySharedData> sharedData;
    FFTProcessor* const source;

    juce::CriticalSection frameLock;
    std::array<std::unique_ptr<FFT_Frame>, numFrames> frames;
    std::atomic<int> currentFrame { 0 };
    int frameSize = 0;

    SpectrumTransform mfccEngine { 2 * FFT_Frame::defaultNumBands };
    std::vector<float> mfccWork;
    std::vector<FFT_Frame::Complex> mfccSpectrum;

    JUCE_DECLARE_NON_COPYABLE (FFT_History)
};

} // namespace spinroll
