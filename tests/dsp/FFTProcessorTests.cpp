#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "dsp/MeasureRecording.h"
#include "support/TestRig.h"

namespace spinroll::test
{
namespace
{
/** Moves the shared transport as a master would, and runs a member analyser under it. */
struct AnalyserOwner : InternalPlugin
{
    explicit AnalyserOwner (FFTProcessor& member) : analyser (member) {}
    ~AnalyserOwner() override { stopLoadThreads(); }

    void prepareToPlay_internal (double rate, int blockSize) override
    {
        shared->setRateAndBlockSize (rate, blockSize);
        analyser.prepareToPlay (rate, blockSize);
        analyser.setPlayHead (&shared->getTransport());
    }

    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        shared->getTransport().updateFromDAW (hostTransport);
        analyser.processBlock (buffer, midi);
    }

    juce::Component* createNativeUI() override { return nullptr; }

    FFTProcessor& analyser;
    juce::AudioPlayHead* hostTransport = nullptr;
};

auto loudestBand (const float* bands)
{
    return std::max_element (bands, bands + 128) - bands;
}
} // namespace

struct FFTProcessorTest : testing::Test
{
    void prepare()
    {
        host.emplace (owner);
        owner.hostTransport = &host->getPlayHead();
    }

    FFTProcessor analyser;
    AnalyserOwner owner { analyser };
    std::optional<TestHost> host;
};

TEST_F (FFTProcessorTest, PassesAudioAndShowsItsSpectrumWithoutAllocating)
{
    prepare();
    EXPECT_EQ (analyser.getFftSize(), 8192);

    const auto tone = sine (800.0, 0.2);
    host->render (tone);
    host->takeAllocationCount();
    EXPECT_LT (largestDifference (host->render (tone), tone), 1.0e-6);
    EXPECT_EQ (host->takeAllocationCount(), 0);
    EXPECT_TRUE (analyser.isSignalPresent());
    EXPECT_EQ (loudestBand (analyser.getMelSpectrum (128, true)), 64);

    host->render (sine (5000.0, 0.01));
    EXPECT_EQ (loudestBand (analyser.getMelSpectrum (128, true)), 64);
    EXPECT_EQ (analyser.getNumReadyInQueue(), 480) << "too few for a new spectrum";

    analyser.enabled.setParamValue (0.0f);
    host->render (tone);
    EXPECT_EQ (analyser.getNumReadyInQueue(), 480);
}

TEST_F (FFTProcessorTest, QueuesTheMonoMixOfTheEndOfALongBlock)
{
    prepare();
    host->renderSilence (0.1); // the strips fade in
    analyser.getCurrentFFT();

    host->setBlockSizes ({ 10000 });
    host->render (toBuffer ({ Signal (10000, 0.5f), Signal (10000, 0.0f) }));
    EXPECT_EQ (analyser.getNumReadyInQueue(), 8191);
    EXPECT_NEAR (analyser.getCurrentFFT()[0], 0.25 * 8192 / 2, 0.1);
}

TEST_F (FFTProcessorTest, TheDifferenceSpectrumIsTheGainBetweenTwoSignals)
{
    analyser.process_difference (stereo (noise (0.05, defaultRate, 0.05f)), stereo (noise (0.05, defaultRate, 0.5f)));
    const auto* difference = analyser.getMelDiffSpec (128);
    EXPECT_EQ (difference[0], 0.0f);
    EXPECT_NEAR (difference[100], 1.0f, 1.0e-3f);
}

TEST_F (FFTProcessorTest, RoundsItsSizeUpAndItsTransformsUndoEachOther)
{
    for (const int size : { 3000, 0, 1, -5 })
    {
        analyser.setResolution (size);
        EXPECT_EQ (analyser.getFftSize(), 4096);
    }

    const auto input = noise (4096 / defaultRate);
    std::vector<FFTProcessor::Complex> spectrum (4096);
    Signal output (4096);
    analyser.calculateFFT (input, spectrum, false);
    analyser.inverseFFT (output, spectrum);
    EXPECT_LT (largestDifference (output, input), 1.0e-5);

    EXPECT_EQ (analyser.getNoteName(), "");
    analyser.setCurrentNote (60);
    EXPECT_EQ (analyser.getNoteName(), "C  5");
}

TEST_F (FFTProcessorTest, ItsHistoryFollowsThePlayPositionThroughTheMeasure)
{
    analyser.setRecordMeasure (true);
    const FFT_History history (&analyser);
    prepare();
    analyser.setResolution (1024);

    // A frame lasts 750 samples. The last block begins in frame 63, and the frame before is still being recorded.
    host->render (sine (800.0, 0.5));
    host->render (sine (3000.0, 0.5));
    ASSERT_TRUE (waitUntil ([&] { return history.getCurrentFrame() >= 62; }));
    EXPECT_LE (history.getCurrentFrame(), 63);

    const auto loudestBin = [] (const FFT_Frame& frame) { return frame.getSpectrumStats().maxIndex; };
    EXPECT_EQ (history.withFrame (30, loudestBin), 17.0f);
    EXPECT_EQ (history.withFrame (33, loudestBin), 64.0f);
    EXPECT_FLOAT_EQ (history.withFrame (32, std::mem_fn (&FFT_Frame::getStartPosition)), 0.25f);
    EXPECT_TRUE (history.withFrame (70, std::mem_fn (&FFT_Frame::isEmpty)));

    host->takeAllocationCount();
    host->getPlayHead().bpm = 60.0;
    host->renderSilence (0.05);
    EXPECT_EQ (host->takeAllocationCount(), 0);

    host->getPlayHead().isPlaying = false;
    EXPECT_TRUE (host->renderUntil ([&] { return history.getCurrentFrame() == 0; }));
}

TEST_F (FFTProcessorTest, ResizesAndTempoChangesAreSafeUnderItsReaders)
{
    analyser.setRecordMeasure (true);
    const FFT_History history (&analyser);
    prepare();

    std::jthread audio (
        [&, tone = sine (800.0, 0.05)] (std::stop_token stop)
        {
            for (int turn = 0; ! stop.stop_requested(); ++turn)
            {
                host->getPlayHead().bpm = 100.0 + 20.0 * (turn / 10 % 3);
                host->render (tone);
            }
        });

    for (const int size : { 1024, 4096, 512, 2048, 256, 1024 })
    {
        analyser.setResolution (size);
        ASSERT_TRUE (waitUntil ([&] { return analyser.getNumReadyInQueue() > size; }));
        EXPECT_TRUE (allFinite ({ analyser.getMelSpectrum (128, true), 128 }));
        ASSERT_TRUE (waitUntil ([&] { return history.withFrame (5, std::mem_fn (&FFT_Frame::getSize)) == size; }));
    }
}

TEST (MeasureRecording, HoldsWhatWasWrittenAndZeroesItAtAResetAndAtEveryNewLength)
{
    MeasureRecording recording;
    recording.prepare (1000, 4000);

    const auto expectRing = [&] (int length, std::initializer_list<std::tuple<int, int, float>> written)
    {
        Signal expected ((size_t) length);

        for (const auto& [start, count, level] : written)
            for (int i = 0; i < count; ++i)
                expected[(size_t) ((start + i) % length)] = level;

        Signal ring ((size_t) length);
        EXPECT_EQ (recording.readMono (0, ring), length);
        EXPECT_EQ (largestDifference (ring, expected), 0.0);
    };

    recording.writeAt (2500, 1000, stereo (constant (0.5f, 300.0 / defaultRate)));
    expectRing (1000, { { 500, 300, 0.5f } });
    EXPECT_TRUE (recording.isComplete (500, 300));
    EXPECT_FALSE (recording.isComplete (500, 301));

    recording.reset();
    expectRing (1000, {});

    recording.writeAt (900, 1000, stereo (constant (0.25f, 300.0 / defaultRate)));
    recording.append (stereo (constant (0.75f, 50.0 / defaultRate)));
    expectRing (1000, { { 900, 300, 0.25f }, { 200, 50, 0.75f } });

    for (const int longer : { 3000, 6000 }) // within the room reserved, and beyond it
    {
        SCOPED_TRACE (longer);
        recording.writeAt (longer + 10, longer, stereo (constant (0.1f, 100.0 / defaultRate)));
        expectRing (longer, { { 10, 100, 0.1f } });
    }
}
} // namespace spinroll::test
