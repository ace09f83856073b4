/*
 * Checks the filter editors and graphs by what a user would do and see: it clicks and drags in a
 * window, then reads parameters, component bounds or pixels. Changes go both ways, from pointer to
 * parameter and from effect to view. The second way often passes through a change message, so
 * tests call deliverMessages() before looking at the view. Expected values are worked out from
 * pointer positions and fixed view sizes, so a change of layout or scale has to be matched here.
 * The small rigs keep effect, host, view and window in the order in which they depend on each
 * other.
 */
#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "effect_ui/AutoFilterUI.h"
#include "effect_ui/BalanciaEditor.h"
#include "effect_ui/GraphicEQUI.h"
#include "effect_ui/MultiBandEQ_UI.h"
#include "effect_ui/graphs/FFTGraphView.h"
#include "effect_ui/graphs/FilterGraph.h"
#include "effect_ui/graphs/ParaFreqGraph.h"
#include "effect_ui/graphs/Spectrogram.h"
#include "effects/EffectRig.h"
#include "effects/tone/AutoFilterProcessor.h"
#include "effects/tone/BalanciaEQAP.h"
#include "effects/tone/GraphicEQProcessor.h"
#include "effects/tone/MultiBandEQProcessor.h"
#include "support/MelRange.h"
#include "ui/UiFixtures.h"
#include "ui/widgets/ParameterMenu.h"

namespace spinroll::test
{
namespace
{
// Brightness is the strongest colour channel, from 0 to 1, so a dark background does not count: a
// channel value of 39 out of 255 is lit, 38 is not.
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
    // Runs while the analyser member still exists, since members are destroyed only after this
    // body.
    ~AnalyserOwner() override { stopLoadThreads(); }

    void prepareToPlay_internal (double rate, int blockSize) override
    {
        // The shared rate is set before the analyser is prepared, so both agree on it from the
        // first block.
        shared->setRateAndBlockSize (rate, blockSize);
        analyser.prepareToPlay (rate, blockSize);
    }

    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        // The transport takes the host's position before the analyser processes the block, so the
        // analyser works with this block's position and not the previous one's.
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

    // The host exists but no audio thread does yet. Running the message loop gives the view time
    // to draw something by mistake before the count must be exactly zero.
    runMessageLoopFor (200);
    EXPECT_EQ (countLitPixels (window.takePicture()), 0);

    AudioThread audio (host, stereo (sine (1000.0, 1.0, defaultRate, 0.5f)));
    // The window has 60000 pixels, so 300 asks for half a percent of them: enough for a visible
    // curve without fixing its shape.
    EXPECT_TRUE (waitUntil ([&] { return countLitPixels (window.takePicture()) > 300; }));
}

// Lights three neighbouring bins of a handmade frame and asks the view for the value at the height
// of a frequency. The view is built once and the rate changes afterwards, so the mapping has to
// follow the current shared rate.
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
            // Bin number is frequency times size over rate: 1000 Hz at 48000 gives 85.33, so bin
            // 85. The lowest result is 4, for 100 Hz at 96000, so subtracting one below cannot
            // wrap around.
            const auto toneBin = (size_t) std::lround (hertz * fftSize / rate);

            for (const auto bin : { toneBin - 1, toneBin, toneBin + 1 })
                spectrum[bin] = 100.0f;

            FFT_Frame frame (fftSize);
            frame.setSpectrum (spectrum);

            const auto valueAt = [&] (double f)
            { return view.getSpectralDataForY (&frame, convertSpectrumNormalized_Mel ((float) f)); };
            EXPECT_GT (valueAt (hertz), 0.0f);
            // The factors stay clear of the lit bins even where these are coarsest. At 96000 the
            // 100 Hz tone lights bins 3 to 5, while 47 Hz falls at about 2.0 and 150 Hz at 6.4.
            EXPECT_EQ (valueAt (hertz * 0.47), 0.0f);
            EXPECT_EQ (valueAt (hertz * 1.5), 0.0f);
        }
    }

    // Puts the shared rate back to the default after the loop has left it at 96000.
    shared->setRateAndBlockSize (defaultRate, 512);
}

TEST_F (FilterEditors, OpaqueSpectrogramCoversEveryPixelEvenWithoutFrames)
{
    FFTProcessor analyser;
    FFT_History history (&analyser);
    Spectrogram view (&history);
    view.setSize (240, 120);

    // The canvas starts fully transparent, so a pixel the view misses keeps an alpha of 0 and is
    // found below.
    juce::Image picture (juce::Image::ARGB, 240, 120, true);
    juce::Graphics g (picture);
    view.paintEntireComponent (g, false);

    // The assertion ends the test at the first gap, instead of reporting up to 28800 of them.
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

    // The history needs some frames before the size changes, or there would be no earlier frames
    // for the view to cope with.
    ASSERT_TRUE (waitUntil ([&] { return history.getCurrentFrame() > 4; }));

    for (int round = 0; round < 40; ++round)
    {
        // Even rounds choose 2048 and odd ones 8192, so each pass really changes the size while
        // the audio thread keeps running. Taking the picture straight away gives the view little
        // time to settle.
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

    // Order 0 is the odd one out: a JUCE combo box reserves id 0 for no selection, so there is no
    // item for it. Showing it must still leave the filter's order at 0.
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
        // These calls refresh the selectors in several ways. A selector that answered its own
        // refresh with a notification would write back to the filter, which the checks below would
        // catch.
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
    // The synchronous notification reaches the filter before the call returns, so the next line
    // can check it without delivering messages.
    orderSelector.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (filter.getFilterOrder(), 4);

    findChild<QM_IconComboBox> (graph)->chooseItem (1);
    EXPECT_EQ (filter.getFilterType(), FilterType::highPass);

    // The end point decides the result in a view of 400 x 200: 300 / 400 gives 0.75 across, and 1
    // - 50 / 200 gives 0.75 upwards.
    window.drag ({ 100.0f, 150.0f }, { 300.0f, 50.0f });
    EXPECT_NEAR (filter.param (AutoFilterProcessor::freq).getParamValueProp(), 0.75, 0.01);
    EXPECT_NEAR (filter.param (AutoFilterProcessor::res).getValue(), 0.75, 0.01);
}

/** A parametric EQ's graph in a window of 500 x 300, with points on its scales. */
struct EqGraphRig
{
    EqGraphRig() { graph.setSize (500, 300); }

    // The vertical scale runs from 36 dB at the top to -36 dB at the bottom. For example, 0 dB
    // lies at 150 and 12 dB at (24 / 72) * 300 = 100.
    juce::Point<float> pointFor (float normalisedFrequency, float decibels) const
    {
        return { normalisedFrequency * 500.0f, (36.0f - decibels) / 72.0f * 300.0f };
    }

    MidiParam& frequencyOf (int band) { return *eq.getBand (band).getFreqParam(); }
    MidiParam& gainOf (int band) { return *eq.getBand (band).getGainParam(); }

    // Tests unpack the rig with a structured binding, which goes by position, so adding or moving
    // a member here breaks those lines. The order also builds the EQ before the host and graph
    // that refer to it.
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
    // The drag rises from 150 to 100, a sixth of the height. The expected gain is a sixth of 60
    // dB, which is 10 dB, and not the 12 dB at which the pointer stops on the graph's scale.
    EXPECT_NEAR (rig.gainOf (band).getParamValue(), 12.0 * 60.0 / 72.0, 0.5);

    // The editor gives the graph the EQ's selection back at its next change message, which comes at once while a
    // band is modulated: still, only a press on a marker drags.
    const auto frequencyBefore = rig.frequencyOf (band).getParamValue(), gainBefore = rig.gainOf (band).getParamValue();
    window.press (rig.pointFor (0.9f, -30.0f));
    EXPECT_EQ (graph.getFocusedFilter(), -1);
    // Focus returns in the middle of the press, so focus alone must not be enough to let the next
    // movement drag a band.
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
        // Band 4 takes the first place, 0.05, and each further band the next one. Six places serve
        // up to ten bands; a larger numBands needs more entries.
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
    // With no band left to place, a double click away from the markers has to clear the focus and
    // leave the gains exactly as they were.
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

    // The menu base picks the axis and the added id picks the command, so this one must reach the
    // gain and leave the frequency alone.
    FreqGraphMenuCallback (ParaFreqGraph::yMenuBase + ParameterMenuId::learn, &graph);
    EXPECT_TRUE (rig.gainOf (1).isMidiLearnEnabled());
    EXPECT_FALSE (rig.frequencyOf (1).isMidiLearnEnabled());

    // With a graph this id would start learning on the frequency. A null graph must make the call
    // do nothing.
    FreqGraphMenuCallback (ParaFreqGraph::xMenuBase + ParameterMenuId::learn, nullptr);
    EXPECT_FALSE (rig.frequencyOf (1).isMidiLearnEnabled());
}

/** The parametric EQ's editor in a window, at its natural size unless it is given another. */
struct EqEditorRig
{
    explicit EqEditorRig (int width = 0, int height = 0) : window (editor, width, height) {}

    // Looks the sliders up on each call, in the order the controls hold them. Index 0 shows the
    // frequency, and index 1 is the one that disappears for a low-pass filter.
    QM_Slider& bandSlider (int index)
    {
        return *findChildren<QM_Slider> (*findChild<FilterBandControls> (editor))[(size_t) index];
    }
    ParaFreqGraph& graph() { return *findChild<ParaFreqGraph> (editor); }

    BalanciaEQAP eq;
    EffectHost host { eq };
    BalanciaEditor editor { eq };
    WindowRig window;
};

TEST_F (FilterEditors, EqEditorShowsAnyBandWithoutChangingIt)
{
    struct Case
    {
        FilterType type;
        int order;
    };

    for (const auto [type, order] :
         { Case { FilterType::bell, 2 }, { FilterType::lowShelf, 3 }, { FilterType::notch, 5 } })
    {
        SCOPED_TRACE (juce::String ((int) type) + " of order " + juce::String (order));
        EqEditorRig rig;
        auto& band = rig.eq.getBand (2);
        band.setFilterType (type);
        band.setOrder (order);

        // The band is set up before it is selected, so the editor meets the type and order as
        // existing values that it must show and not replace.
        rig.eq.setSelectedBand (2);
        deliverMessages();
        rig.window.takePicture();
        deliverMessages();

        EXPECT_EQ (band.getFilterType(), type);
        EXPECT_EQ (band.getOrder(), order);
        // Comparing the parameter itself proves that the controls really moved to band 2;
        // otherwise the unchanged values above would say little.
        EXPECT_EQ (rig.bandSlider (0).getMidiParam(), band.getFreqParam());
    }
}

TEST_F (FilterEditors, EqEditorKeepsEveryCurveThroughItsButtonsAndResizes)
{
    EqEditorRig rig;
    auto& boosted = *rig.eq.getBand (0).getGainParam();
    boosted.setParamValue (9.0f);
    rig.host.renderSilence (0.1);
    rig.eq.setSelectedBand (1);
    deliverMessages();

    auto& controls = *findChild<FilterBandControls> (rig.editor);
    // The response holds gain as its y coordinate, so the bottom of its bounds, the largest y, is
    // the highest gain. Taking a picture first makes the editor paint before the curve is read.
    const auto highestGain = [&rig]
    {
        rig.window.takePicture();
        return rig.eq.getFreqResponse (0).getBounds().getBottom();
    };

    ASSERT_GT (highestGain(), 7.0f);

    // The buttons act on the selected band 1, while the boost sits on band 0. Pressing enable
    // twice switches band 1 over and back, and X takes it out of use; the 9 dB peak must stay
    // above 7 throughout.
    for (const auto* name : { "enable", "enable", "X" })
    {
        SCOPED_TRACE (name);
        auto* button = findChild<juce::Button> (controls, name);
        ASSERT_NE (button, nullptr);
        rig.window.click (*button);
        EXPECT_GT (highestGain(), 7.0f);
    }

    EXPECT_FALSE (rig.eq.getBand (1).isInUse());
    findChild<juce::TextButton> (rig.editor, ">>")->triggerClick();
    deliverMessages();
    rig.editor.setSize (900, 450);
    EXPECT_GT (highestGain(), 7.0f);
}

TEST_F (FilterEditors, EqEditorDragsNothingAfterAPressBesideTheMarkers)
{
    EqEditorRig rig;
    auto& graph = rig.graph();
    rig.eq.setSelectedBand (0);
    deliverMessages();

    auto& frequency = *rig.eq.getBand (0).getFreqParam();
    const auto before = frequency.getParamValue();
    const auto inGraph = graph.getBounds().toFloat();

    rig.window.press (inGraph.getRelativePoint (0.95f, 0.1f));
    // The change message arrives between press and movement, when the editor may hand the selected
    // band back to the graph. The press hit no marker, so the drag must still move nothing.
    rig.eq.sendChangeMessage();
    deliverMessages();
    rig.window.dragTo (inGraph.getRelativePoint (0.5f, 0.5f));
    rig.window.release();

    EXPECT_EQ (frequency.getParamValue(), before);
}

TEST_F (FilterEditors, EqEditorSelectorPlacesABandAndTheControlsFollowIt)
{
    EqEditorRig rig;
    // The selector counts from one and the EQ from zero, so choosing 7 places band 6.
    findChild<BalanciaEditor::FilterSelectorCombo> (rig.editor)->choose (7);
    deliverMessages();

    const auto& band = rig.eq.getBand (6);
    EXPECT_TRUE (band.isInUse() && band.isActive());
    EXPECT_EQ (rig.eq.getSelectedBand(), 6);
    EXPECT_EQ (rig.graph().getFocusedFilter(), 6);
    EXPECT_NEAR (band.getFreqParam()->getParamValue(), 800.0, 1.0);
    EXPECT_EQ (rig.bandSlider (0).getName(), band.getFreqParam()->getName());

    // Despite its name, this is the width of slider 0, which shows the frequency. It has to grow
    // once the low-pass type hides slider 1 and frees its space.
    const auto gainWidth = rig.bandSlider (0).getWidth();
    findChild<QM_IconComboBox> (rig.editor)->chooseItem (0);
    rig.window.takePicture();
    EXPECT_EQ (band.getFilterType(), FilterType::lowPass);
    EXPECT_FALSE (rig.bandSlider (1).isVisible());
    EXPECT_GT (rig.bandSlider (0).getWidth(), gainWidth);

    findChild<QM_ComboBox> (rig.editor, "QM combobox")->setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (band.getOrder(), 4);
}

TEST_F (FilterEditors, EqEditorShowsOnlyItsGraphBelowItsNaturalSizeAndWidensItsSideColumn)
{
    EqEditorRig rig;
    const auto fullGraphWidth = rig.graph().getWidth();
    // The button's text changes with the column, reading >> while it is wide and << while it is
    // narrow, so the reference is kept instead of searching again.
    auto& side = *findChild<juce::TextButton> (rig.editor, ">>");
    side.triggerClick();
    deliverMessages();
    EXPECT_EQ (side.getButtonText(), ">>");
    EXPECT_EQ (rig.graph().getWidth(), fullGraphWidth - 46);

    side.triggerClick();
    deliverMessages();
    EXPECT_EQ (side.getButtonText(), "<<");
    // Checks both sides of the limit: 799 leaves the graph alone in the editor, and 800 brings
    // back the controls and the full graph width.
    rig.editor.setSize (799, 400);
    EXPECT_EQ (rig.graph().getBounds(), rig.editor.getLocalBounds());
    EXPECT_TRUE (findChild<FilterBandControls> (rig.editor)->getBounds().isEmpty());

    rig.editor.setSize (800, 400);
    EXPECT_EQ (rig.graph().getWidth(), fullGraphWidth);
    EXPECT_FALSE (findChild<FilterBandControls> (rig.editor)->getBounds().isEmpty());
}

TEST_F (FilterEditors, AutoFilterEditorPutsTheHandleOnGainForPeaksAndShowsOnlyItsGraphWhenSmall)
{
    AutoFilterProcessor filter;
    EffectHost host (filter);
    AutoFilterUI editor (filter);
    WindowRig window (editor);
    auto& graph = *findChild<FilterGraph> (editor);
    // Indexing by parameter works only while the sliders are found in the same order as the
    // parameters are numbered.
    const auto bar = [&editor] (int index) -> juce::Component&
    { return *findChildren<QM_Slider> (editor)[(size_t) index]; };

    EXPECT_EQ (graph.getYParam(), &filter.param (AutoFilterProcessor::res));
    // The bars share 570 pixels: two visible ones get 285 each, and three get 190 each once the
    // gain appears.
    EXPECT_EQ (bar (AutoFilterProcessor::freq).getWidth(), 285);
    EXPECT_FALSE (bar (AutoFilterProcessor::gain).isVisible());

    filter.setFilterType (FilterType::peak);
    filter.sendChangeMessage();
    deliverMessages();
    EXPECT_EQ (graph.getYParam(), &filter.param (AutoFilterProcessor::gain));
    EXPECT_TRUE (bar (AutoFilterProcessor::gain).isVisible());

    for (const auto index : { AutoFilterProcessor::freq, AutoFilterProcessor::res, AutoFilterProcessor::gain })
        EXPECT_EQ (bar (index).getWidth(), 190);

    window.drag (graph.getBounds().toFloat().getRelativePoint (0.5f, 0.5f),
                 graph.getBounds().toFloat().getRelativePoint (0.25f, 0.2f));
    // The handle follows the end point, so 0.25 across sets the frequency, and 0.2 from the top
    // leaves 1 - 0.2 = 0.8 for the gain.
    EXPECT_NEAR (filter.param (AutoFilterProcessor::freq).getParamValueProp(), 0.25, 0.01);
    EXPECT_NEAR (filter.param (AutoFilterProcessor::gain).getValue(), 0.8, 0.01);

    editor.setSize (599, 500);
    EXPECT_EQ (graph.getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (bar (AutoFilterProcessor::freq).getBounds().isEmpty());

    editor.setSize (600, 500);
    EXPECT_EQ (bar (AutoFilterProcessor::freq).getWidth(), 190);
}

TEST_F (FilterEditors, GraphicEqEditorSetsTheBandUnderThePointerToItsHeight)
{
    GraphicEQProcessor eq (GraphicEQProcessor::usualNumBands);
    GraphicEQUI editor (eq);
    WindowRig window (editor);
    const auto band = [&eq] (int k) { return eq.param (GraphicEQProcessor::firstBand + k).getValue(); };
    const auto last = eq.getNumBands() - 1;

    struct Case
    {
        float x, y;
        int band;
        float value;
    };

    // Bands are 14.26 wide from x = 4, and the value falls from 1 at the top to 0 at a height of
    // 150. So y = 37.5 gives 0.75, and x = 4 + 14.26 * 10.5 is the middle of band 10. The points
    // at 1 and 448 lie at the outer edges and must still reach the first and last bands.
    for (const auto [x, y, k, value] : { Case { 1.0f, 0.0f, 0, 1.0f },
                                         { 448.0f, 149.0f, last, 0.0f },
                                         { 446.0f, 75.0f, last, 0.5f },
                                         { 4.0f + 14.26f * 10.5f, 37.5f, 10, 0.75f } })
    {
        SCOPED_TRACE (juce::String (x) + ", " + juce::String (y));
        window.click ({ x, y });
        EXPECT_NEAR (band (k), value, 0.01);
    }

    window.press ({ 10.0f, 140.0f });
    window.dragTo ({ 440.0f, 10.0f }, 40);
    window.release();

    for (const auto k : { 5, 15, 25 })
    {
        // Finds how far along the drag the middle of band k lies, then the height of the line
        // there. Band 15 has its middle at 225.03, half way along, so it expects about 0.5. The
        // line rises by about 0.03 within one band, which the tolerance of 0.06 covers.
        const auto along = (4.0f + 14.26f * ((float) k + 0.5f) - 10.0f) / 430.0f;
        EXPECT_NEAR (band (k), (10.0f + 130.0f * along) / 150.0f, 0.06f) << k;
    }
}

TEST_F (FilterEditors, MultiBandEqEditorOrdersItsKnobsFromLowToHigh)
{
    MultiBandEQProcessor eq;
    MultiBandEQ_UI editor (eq);
    WindowRig window (editor);

    std::vector<juce::String> leftToRight;

    for (auto* knob : findChildren<QM_Slider> (editor))
        leftToRight.push_back (knob->getMidiParam()->getName());

    // Sorting by horizontal position makes the result depend on where the knobs stand and not on
    // the order in which they were added. The lookup relies on each knob carrying its parameter's
    // name; a name not found would count as position 0.
    std::ranges::sort (
        leftToRight, {},
        [&editor] (const juce::String& name)
        { return findChild<QM_Slider> (editor, name) != nullptr ? findChild<QM_Slider> (editor, name)->getX() : 0; });
    EXPECT_EQ (leftToRight, (std::vector<juce::String> { "Low", "Mid", "Mid Hi", "Hi" }));
}

} // namespace spinroll::test
