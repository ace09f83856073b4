#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "effect_ui/graphs/FFTGraphView.h"
#include "effect_ui/graphs/Spectrogram.h"
#include "effects/EffectRig.h"
#include "support/MelRange.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
int countLitPixels (const juce::Image& picture)
{
    int count = 0;

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            count += picture.getPixelAt (x, y).getBrightness() > 0.15f ? 1 : 0;

    return count;
}

/** Runs a member analyser, recording its measure, and moves the shared transport from the host as a master would. */
struct AnalyserOwner : InternalPlugin
{
    AnalyserOwner() { analyser.setRecordMeasure (true); }
    ~AnalyserOwner() override { stopLoadThreads(); }

    void prepareToPlay_internal (double rate, int blockSize) override
    {
        shared->setRateAndBlockSize (rate, blockSize);
        analyser.prepareToPlay (rate, blockSize);
    }

    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        shared->getTransport().updateFromDAW (getPlayHead());
        analyser.setPlayHead (&shared->getTransport());
        analyser.processBlock (buffer, midi);
    }

    juce::Component* createNativeUI() override { return nullptr; }

    FFTProcessor analyser;
};
} // namespace

struct FilterEditors : UiTest
{
};

TEST_F (FilterEditors, SpectrumViewDrawsNothingUntilAudioArrivesAndThenShowsIt)
{
    AnalyserOwner owner;
    FFTGraphView view (&owner.analyser);
    WindowRig window (view, 300, 200);
    TestHost host (owner);

    runMessageLoopFor (200);
    EXPECT_EQ (countLitPixels (window.takePicture()), 0);

    AudioThread audio (host, stereo (sine (1000.0, 1.0, defaultRate, 0.5f)));
    EXPECT_TRUE (waitUntil ([&] { return countLitPixels (window.takePicture()) > 300; }));
}

TEST_F (FilterEditors, SpectrogramPlacesATuneOnItsOwnFrequencyAtEveryRate)
{
    constexpr int fftSize = 4096;
    FFTProcessor analyser;
    FFT_History history (&analyser);
    Spectrogram view (&history);

    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const double hertz : { 100.0, 1000.0, 15000.0 })
        {
            SCOPED_TRACE (juce::String (rate) + " Hz rate, tone at " + juce::String (hertz));
            shared->setRateAndBlockSize (rate, 512);

            std::vector<FFT_Frame::Complex> spectrum (fftSize);
            const auto toneBin = (size_t) std::lround (hertz * fftSize / rate);

            for (const auto bin : { toneBin - 1, toneBin, toneBin + 1 })
                spectrum[bin] = 100.0f;

            FFT_Frame frame (fftSize);
            frame.setSpectrum (spectrum);

            const auto valueAt = [&] (double f)
            { return view.getSpectralDataForY (&frame, convertSpectrumNormalized_Mel ((float) f)); };
            EXPECT_GT (valueAt (hertz), 0.0f);
            EXPECT_EQ (valueAt (hertz * 0.47), 0.0f);
            EXPECT_EQ (valueAt (hertz * 1.5), 0.0f);
        }
    }

    shared->setRateAndBlockSize (defaultRate, 512);
}

TEST_F (FilterEditors, OpaqueSpectrogramCoversEveryPixelEvenWithoutFrames)
{
    FFTProcessor analyser;
    FFT_History history (&analyser);
    Spectrogram view (&history);
    view.setSize (240, 120);

    juce::Image picture (juce::Image::ARGB, 240, 120, true);
    juce::Graphics g (picture);
    view.paintEntireComponent (g, false);

    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ASSERT_EQ (picture.getPixelAt (x, y).getAlpha(), 255) << x << ", " << y;
}

TEST_F (FilterEditors, SpectrogramKeepsPaintingWhileItsAnalyserChangesSize)
{
    AnalyserOwner owner;
    FFT_History history (&owner.analyser);
    TestHost host (owner);
    Spectrogram view (&history);
    WindowRig window (view, 400, 200);
    AudioThread audio (host, stereo (sine (1000.0, 1.0, defaultRate, 0.5f)));

    ASSERT_TRUE (waitUntil ([&] { return history.getCurrentFrame() > 4; }));

    for (int round = 0; round < 40; ++round)
    {
        owner.analyser.setResolution (round % 2 == 0 ? 2048 : 8192);
        window.takePicture();
    }

    EXPECT_TRUE (waitUntil ([&] { return countLitPixels (window.takePicture()) > 100; }));
}

} // namespace spinroll::test
