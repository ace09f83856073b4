#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "effect_ui/graphs/FFTGraphView.h"
#include "effect_ui/graphs/FilterGraph.h"
#include "effect_ui/graphs/ParaFreqGraph.h"
#include "effect_ui/graphs/Spectrogram.h"
#include "effects/EffectRig.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/BalanciaEQAP.h"
#include "support/MelRange.h"
#include "ui/UiFixtures.h"
#include "ui/widgets/ParameterMenu.h"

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

TEST_F (FilterEditors, FilterGraphShowsAnyTypeAndOrderWithoutChangingThem)
{
    struct Case
    {
        FilterType type;
        int order;
    };

    for (const auto [type, order] : { Case { FilterType::peak, 1 },
                                      { FilterType::lowPass, 3 },
                                      { FilterType::highShelf, 8 },
                                      { FilterType::notch, 0 } })
    {
        SCOPED_TRACE (juce::String ((int) type) + " of order " + juce::String (order));
        AutoFilterProcessor filter;
        EffectHost host (filter);
        filter.setFilterType (type);
        filter.setFilterOrder (order);

        FilterGraph graph (filter);
        WindowRig window (graph, 400, 200);
        graph.showTypeSelector();
        graph.refreshUI();
        filter.sendChangeMessage();
        window.takePicture();
        deliverMessages();

        EXPECT_EQ (filter.getFilterType(), type);
        EXPECT_EQ (filter.getFilterOrder(), order);
    }
}

TEST_F (FilterEditors, FilterGraphSelectorsSetTheFilterAndItsHandleMovesCutoffAndResonance)
{
    AutoFilterProcessor filter;
    EffectHost host (filter);
    FilterGraph graph (filter);
    WindowRig window (graph, 400, 200);

    auto& orderSelector = *findChild<QM_ComboBox> (graph);
    orderSelector.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (filter.getFilterOrder(), 4);

    findChild<QM_IconComboBox> (graph)->chooseItem (1);
    EXPECT_EQ (filter.getFilterType(), FilterType::highPass);

    window.drag ({ 100.0f, 150.0f }, { 300.0f, 50.0f });
    EXPECT_NEAR (filter.param (AutoFilterProcessor::freq).getParamValueProp(), 0.75, 0.01);
    EXPECT_NEAR (filter.param (AutoFilterProcessor::res).getValue(), 0.75, 0.01);
}

/** A parametric EQ's graph in a window of 500 x 300, with points on its scales. */
struct EqGraphRig
{
    EqGraphRig() { graph.setSize (500, 300); }

    juce::Point<float> pointFor (float normalisedFrequency, float decibels) const
    {
        return { normalisedFrequency * 500.0f, (36.0f - decibels) / 72.0f * 300.0f };
    }

    MidiParam& frequencyOf (int band) { return *eq.getBand (band).getFreqParam(); }
    MidiParam& gainOf (int band) { return *eq.getBand (band).getGainParam(); }

    BalanciaEQAP eq;
    EffectHost host { eq };
    ParaFreqGraph graph { eq };
    WindowRig window { graph };
};

TEST_F (FilterEditors, EqGraphDragsABandOnlyFromItsMarker)
{
    EqGraphRig rig;
    auto& [eq, host, graph, window] = rig;
    const auto band = 2;
    const auto start = rig.frequencyOf (band).getParamValueProp();
    window.drag (rig.pointFor (start, 0.0f), rig.pointFor (0.3f, 12.0f));

    EXPECT_EQ (graph.getFocusedFilter(), band);
    EXPECT_EQ (eq.getSelectedBand(), band);
    EXPECT_NEAR (rig.frequencyOf (band).getParamValueProp(), 0.3, 0.01);
    EXPECT_NEAR (rig.gainOf (band).getParamValue(), 12.0 * 60.0 / 72.0, 0.5);

    // The editor gives the graph the EQ's selection back at its next change message, which comes at once while a
    // band is modulated: still, only a press on a marker drags.
    const auto frequencyBefore = rig.frequencyOf (band).getParamValue(), gainBefore = rig.gainOf (band).getParamValue();
    window.press (rig.pointFor (0.9f, -30.0f));
    EXPECT_EQ (graph.getFocusedFilter(), -1);
    graph.setFocusedFilter (eq.getSelectedBand());
    window.dragTo (rig.pointFor (0.1f, 20.0f));
    window.release();

    EXPECT_EQ (rig.frequencyOf (band).getParamValue(), frequencyBefore);
    EXPECT_EQ (rig.gainOf (band).getParamValue(), gainBefore);
}

TEST_F (FilterEditors, EqGraphDoubleClickPlacesTheFirstFreeBandUntilAllArePlaced)
{
    EqGraphRig rig;
    auto& [eq, host, graph, window] = rig;
    // Away from the first four bands, at 0.2, 0.4, 0.6 and 0.8, and from each other.
    const std::array places { 0.05f, 0.12f, 0.29f, 0.51f, 0.68f, 0.93f };

    for (int placed = 4; placed < BalanciaEQAP::numBands; ++placed)
    {
        SCOPED_TRACE (placed);
        const auto x = places[(size_t) placed - 4];
        window.doubleClick (rig.pointFor (x, 0.0f));

        EXPECT_TRUE (eq.getBand (placed).isInUse());
        EXPECT_EQ (graph.getFocusedFilter(), placed);
        EXPECT_NEAR (rig.frequencyOf (placed).getParamValueProp(), x, 0.01);
        EXPECT_NEAR (rig.gainOf (placed).getParamValue(), 0.0, 0.3);
    }

    const auto gainsOfAll = [&rig]
    {
        std::vector<float> gains;

        for (int band = 0; band < BalanciaEQAP::numBands; ++band)
            gains.push_back (rig.gainOf (band).getParamValue());

        return gains;
    };

    const auto before = gainsOfAll();
    window.doubleClick (rig.pointFor (0.4f, 20.0f));
    EXPECT_EQ (graph.getFocusedFilter(), -1);
    EXPECT_EQ (gainsOfAll(), before);
}

TEST_F (FilterEditors, EqGraphMarkerMenuReachesBothDraggedParameters)
{
    EqGraphRig rig;
    auto& [eq, host, graph, window] = rig;
    window.press (rig.pointFor (rig.frequencyOf (1).getParamValueProp(), 0.0f));
    window.release();
    ASSERT_EQ (graph.getFocusedFilter(), 1);

    const auto menu = graph.createMarkerMenu();
    EXPECT_EQ (menu.getNumItems(), 2);

    FreqGraphMenuCallback (ParaFreqGraph::yMenuBase + ParameterMenuId::learn, &graph);
    EXPECT_TRUE (rig.gainOf (1).isMidiLearnEnabled());
    EXPECT_FALSE (rig.frequencyOf (1).isMidiLearnEnabled());

    FreqGraphMenuCallback (ParaFreqGraph::xMenuBase + ParameterMenuId::learn, nullptr);
    EXPECT_FALSE (rig.frequencyOf (1).isMidiLearnEnabled());
}

} // namespace spinroll::test
