/*
 * Drives the graphs and editors of the dynamics effects with simulated clicks and drags, and
 * checks parameters, components and pictures afterwards. The fixture holds one compressor with a
 * host and a gesture log; the multiband compressor, the follower and the shaper are built in their
 * own tests. Mouse points are given in the coordinates of the component that a WindowRig wraps, so
 * a child's position is added where a whole editor is wrapped. Where a change reaches an editor
 * later than the call that made it, the test waits for it.
 */
#include "effect_ui/CompressorUI.h"
#include "effect_ui/EnvGraph.h"
#include "effect_ui/MBandCompressorUI.h"
#include "effect_ui/SpectrafoldUI.h"
#include "effect_ui/graphs/CompHistGraph.h"
#include "effect_ui/graphs/TransferCurve.h"
#include "effects/EffectRig.h"
#include "effects/dynamics/CompressorProcessor.h"
#include "effects/dynamics/EnvFollowerProcessor.h"
#include "effects/dynamics/MBandCompressorProcessor.h"
#include "effects/dynamics/SpectrafoldAP.h"
#include "ui/UiFixtures.h"

namespace spinroll::test
{
namespace
{
using Compressor = CompressorProcessor;

class DynamicsEditors : public testing::Test
{
protected:
    DynamicsEditors() { StyleSheet::setDefaultSeed (darkSeed); }

    /** What the audio thread would write for so many steps of the history: input, output and gain, counting up. */
    void pushHistory (int numSteps)
    {
        auto& history = compressor.getHistory();

        // numPushed runs on across calls, so a step carries the same level whichever call pushes
        // it. Levels repeat after 500 steps, more than the 300 columns of the widest history
        // tested with them, so no two visible columns should share one.
        for (int step = 0; step < numSteps; ++step, ++numPushed)
        {
            history.inputLevelQueue->push (inputAt (numPushed));
            history.outputLevelQueue->push (inputAt (numPushed) - 1.0f);
            history.gainHistoryQueue->push (-1.0f);
        }
    }

    /** A different level for each of a few hundred steps. */
    static float inputAt (int step) { return -0.1f * (float) (step % 500); }

    juce::SharedResourcePointer<MySharedData> shared;
    CompressorProcessor compressor;
    // host and gestures refer to compressor, so it is declared ahead of them and outlives them.
    EffectHost host { compressor };
    GestureLog gestures { compressor };
    int numPushed = 0;
};
} // namespace

TEST_F (DynamicsEditors, DraggingTheTransferCurveSetsThresholdUpAndDownAndRatioAcross)
{
    std::unique_ptr<TransferCurve> curve (compressor.createGraph());
    curve->setSize (200, 100);
    WindowRig window (*curve);
    auto& threshold = compressor.param (Compressor::threshold);
    auto& ratio = compressor.param (Compressor::ratio);

    struct Case
    {
        WindowRig::Point from, to;
        float thresholdValue, ratioValue;
    };

    // On 200 by 100 pixels the threshold is one minus y over the height and the ratio is x over
    // the width: (150, 25) gives 0.75 for both. The end point counts, not the distance dragged, so
    // a press alone sets both values too, and points outside are limited to 0 and 1.
    for (const auto& [from, to, thresholdValue, ratioValue] :
         { Case { { 100.0f, 50.0f }, { 100.0f, 50.0f }, 0.5f, 0.5f },
           Case { { 10.0f, 90.0f }, { 150.0f, 25.0f }, 0.75f, 0.75f },
           Case { { 150.0f, 25.0f }, { 400.0f, -30.0f }, 1.0f, 1.0f },
           Case { { 150.0f, 25.0f }, { -20.0f, 300.0f }, 0.0f, 0.0f } })
    {
        SCOPED_TRACE (testing::Message() << from.toString() << " to " << to.toString());
        window.drag (from, to);
        EXPECT_NEAR (threshold.getValue(), thresholdValue, 1.0e-5f);
        EXPECT_NEAR (ratio.getValue(), ratioValue, 1.0e-5f);
        EXPECT_EQ (gestures.take(), "(())");
    }

    // The threshold is linear in its range: the middle of the height is -30 dB.
    EXPECT_NEAR (threshold.getParamValue(), -60.0f, 1.0e-3f);
}

TEST_F (DynamicsEditors, TheTransferCurveFollowsTheCompressorsGainAboveTheThreshold)
{
    TransferCurve curve (compressor);
    curve.setSize (300, 300);
    compressor.param (Compressor::threshold).setParamValue (-24.0f);
    compressor.param (Compressor::ratio).setParamValue (0.5f);
    // Without a knee the expected heights follow from two straight lines that meet at -24 dB: -40
    // dB stays as it is, and -6 dB, 18 dB above the threshold, comes out 9 dB above it, at -15 dB.
    compressor.param (Compressor::knee).setParamValue (0.0f);
    WindowRig window (curve);
    window.takePicture();

    const auto heightAt = [&] (float inputDb)
    {
        // Rounded because the point is found by exact equality, which needs a whole pixel. If no
        // line ends there, the NaN returned below fails the comparison.
        const auto x = std::round (curve.get_X_for_db (inputDb));

        for (juce::Path::Iterator point (curve.getCurve()); point.next();)
            if (point.elementType == juce::Path::Iterator::lineTo && point.x1 == x)
                return curve.get_dB_for_Y (point.y1);

        return std::numeric_limits<float>::quiet_NaN();
    };

    EXPECT_NEAR (heightAt (-40.0f), -40.0f, 0.5f);
    EXPECT_NEAR (heightAt (-6.0f), -24.0f + 18.0f * 0.5f, 1.0f);
}
TEST_F (DynamicsEditors, TheTransferCurveShowsTheTrailThatTheFrameBeforeFinished)
{
    TransferCurve curve (compressor);
    curve.setSize (300, 300);
    const auto empty = pictureOf (curve);

    // A level at -20 dB heats its cell of the input strip along the left edge.
    auto& history = compressor.getHistory();
    const auto level = juce::Decibels::decibelsToGain (-20.0f);
    history.detectorPointQueue->push (level);
    history.shapedPointQueue->push (level);

    // The strip has 60 cells counted from the bottom. This finds the one for -20 dB, and the next
    // line its pixel row: a depth of one third, for instance, would give cell 39 and row 105.
    const auto cell = (int) ((1.0f - dynamicsScale::getDepthOf (-20.0f)) * 59.0f);
    const auto y = juce::roundToInt (300.0f * (1.0f - (float) cell / 60.0f));
    // Two paints are needed: the first takes the point from the queues but still shows the trail
    // as it was, and the second shows the heated cell.
    const auto reading = pictureOf (curve);
    const auto next = pictureOf (curve);
    EXPECT_EQ (reading.getPixelAt (1, y), empty.getPixelAt (1, y));
    EXPECT_NE (next.getPixelAt (1, y), empty.getPixelAt (1, y));
}

TEST_F (DynamicsEditors, AResizedHistoryKeepsItsPictureWhileItsStepsStartAgain)
{
    CompHistGraph graph (compressor);
    graph.setSize (300, 200);
    WindowRig window (graph);
    pushHistory (300);
    window.takePicture();

    // The new width empties the columns, so even the newest one, at 239, reads the floor, while
    // the picture goes on showing what was drawn before.
    graph.setSize (240, 200);
    EXPECT_FLOAT_EQ (graph.getColumnAt (239).input, LevelHistory::floorDb);
    const auto kept = window.takePicture();

    // Redrawn from the steps, which start again at the floor, the picture is another.
    graph.triggerRefresh();
    EXPECT_FALSE (looksTheSame (kept, window.takePicture()));
}

TEST_F (DynamicsEditors, TheHistoryKeepsItsNewestStepAtTheRightAcrossWrapsRedrawsAndResizes)
{
    CompHistGraph graph (compressor);
    graph.setSize (300, 200);
    WindowRig window (graph);

    // The newest step sits in the last column, and each column to the left is one step older.
    // After 951 steps at a width of 300, column 0 holds step 651, at -15.1 dB, and column 299
    // holds step 950, at -45 dB.
    const auto expectNewestAtTheRight = [&]
    {
        for (const int x : { 0, 150, 299 })
        {
            SCOPED_TRACE (x);
            const auto column = graph.getColumnAt (x);
            EXPECT_FLOAT_EQ (column.input, inputAt (numPushed - graph.getWidth() + x));
            EXPECT_FLOAT_EQ (column.output, column.input - 1.0f);
            EXPECT_FLOAT_EQ (column.gain, -1.0f);
        }
    };

    // Well past one width, in uneven steps, so that every way round the history is taken.
    for (const int steps : { 300, 7, 250, 61, 333 })
    {
        pushHistory (steps);
        window.takePicture();
    }

    expectNewestAtTheRight();

    graph.triggerRefresh();
    window.takePicture();
    expectNewestAtTheRight();

    // A narrower graph starts again from an empty history, and fills it from the right.
    graph.setSize (120, 200);
    // Fifty steps fill columns 70 to 119, so column 69 is the nearest one still at the floor.
    pushHistory (50);
    window.takePicture();
    EXPECT_FLOAT_EQ (graph.getColumnAt (119).input, inputAt (numPushed - 1));
    EXPECT_FLOAT_EQ (graph.getColumnAt (70).input, inputAt (numPushed - 50));
    EXPECT_FLOAT_EQ (graph.getColumnAt (69).input, LevelHistory::floorDb);
}

TEST_F (DynamicsEditors, TheHistorysThresholdLineDragsTheThresholdAlongTheLevelScale)
{
    CompHistGraph graph (compressor);
    graph.setSize (300, 300);
    WindowRig window (graph);
    auto& threshold = compressor.param (Compressor::threshold);
    threshold.setParamValue (-12.0f);

    // The drag starts 5 pixels below the line, near enough to take hold of it, and the threshold
    // goes to the level under the pointer at 250 without keeping that offset. Forty pixels away,
    // as tried below, is too far.
    const auto lineY = graph.getThresholdY();
    window.drag ({ 150.0f, lineY + 5.0f }, { 150.0f, 250.0f });
    EXPECT_NEAR (threshold.getParamValue(), graph.get_dB_for_Y (250), 0.01f);
    EXPECT_LT (threshold.getParamValue(), -30.0f);
    EXPECT_EQ (gestures.take(), "()");

    // Away from the line a drag leaves it.
    const auto before = threshold.getParamValue();
    window.drag ({ 150.0f, graph.getThresholdY() - 40.0f }, { 150.0f, 10.0f });
    EXPECT_EQ (threshold.getParamValue(), before);
}

TEST_F (DynamicsEditors, TheGainScaleIsOneAndAHalfThresholdsDeepAndAtLeastThreeDecibels)
{
    CompHistGraph graph (compressor);
    graph.setSize (300, 300);
    auto& threshold = compressor.param (Compressor::threshold);
    const auto bottom = graph.get_Y_for_GR (-100.0f);

    // A threshold of -40 dB gives a scale 60 dB deep, and -12 dB gives 18 dB. At -2 dB one and a
    // half times the threshold is 3 dB, which is also the least depth.
    for (const auto& [thresholdDb, deepestDb] : { std::pair { -2.0f, -3.0f }, { -40.0f, -60.0f }, { -12.0f, -18.0f } })
    {
        SCOPED_TRACE (thresholdDb);
        threshold.setParamValue (thresholdDb);
        EXPECT_FLOAT_EQ (graph.get_Y_for_GR (deepestDb), bottom);
        // Nine tenths of the depth must lie above the bottom, at a smaller y. Without this a scale
        // that ends too early would pass as well, because deeper values are held at the bottom
        // edge, as -100 dB is.
        EXPECT_LT (graph.get_Y_for_GR (0.9f * deepestDb), bottom);
    }
}
TEST_F (DynamicsEditors, DraggingAcrossABandsThirdOfTheBandMeterSetsThatBandsThreshold)
{
    MBandCompressorProcessor multiband;
    MBandCompressorUI editor (multiband);
    EXPECT_EQ (editor.getLocalBounds(), juce::Rectangle (0, 0, 400, 200));
    WindowRig window (editor);
    auto* meter = findChild<BandedAudioLevelIndicators> (editor);
    ASSERT_NE (meter, nullptr);
    // The cases below rely on these 120 pixels: three rows of 40 with hi at the top, so that 20,
    // 60 and 100 are the middles of the rows.
    ASSERT_EQ (meter->getHeight(), 120);
    const auto w = (float) meter->getWidth();
    const auto origin = meter->getPosition().toFloat();

    struct Case
    {
        float y, toX;
        MBandCompressorProcessor::Band band;
        float threshold;
    };

    // The threshold follows the end point's share of the width, limited to 0 and 1 when the
    // pointer leaves the meter. Each drag starts at half the width, which is none of the expected
    // values, so the start cannot pass for the result.
    for (const auto& [y, toX, band, threshold] : { Case { 20.0f, 0.25f * w, MBandCompressorProcessor::hi, 0.25f },
                                                   Case { 60.0f, 0.25f * w, MBandCompressorProcessor::mid, 0.25f },
                                                   Case { 100.0f, 0.6f * w, MBandCompressorProcessor::lo, 0.6f },
                                                   Case { 60.0f, w + 50.0f, MBandCompressorProcessor::mid, 1.0f },
                                                   Case { 100.0f, -50.0f, MBandCompressorProcessor::lo, 0.0f } })
    {
        SCOPED_TRACE (y);
        window.drag (origin + WindowRig::Point (0.5f * w, y), origin + WindowRig::Point (toX, y));
        EXPECT_NEAR (multiband.getCompressor (band).param (Compressor::threshold).getValue(), threshold, 1.0e-5f);
    }

    // A press alone changes nothing.
    const auto before = multiband.getCompressor (MBandCompressorProcessor::hi).param (Compressor::threshold).getValue();
    // A press that acted would set about 0.9, far from the 0.25 that the first case left. Unlike
    // on the transfer curve, a band's threshold needs a drag.
    window.click (origin + WindowRig::Point (0.9f * w, 20.0f));
    EXPECT_EQ (multiband.getCompressor (MBandCompressorProcessor::hi).param (Compressor::threshold).getValue(), before);
}

TEST_F (DynamicsEditors, TheEnvelopeGraphDrawsWhatTheFollowerHears)
{
    EnvFollowerProcessor follower;
    EffectHost followerHost (follower);
    // Both graphs show the same follower at the same size. One is pictured before there is any
    // audio and serves as the reference; the other is painted before and after a second of a loud
    // tone.
    EnvGraph quiet (follower), listening (follower);

    for (auto* graph : { &quiet, &listening })
        graph->setSize (300, 150);

    WindowRig quietWindow (quiet);
    const auto silence = quietWindow.takePicture();

    WindowRig window (listening);
    window.takePicture();
    followerHost.render (sine (220.0, 1.0, defaultRate, 0.8f));
    EXPECT_FALSE (looksTheSame (window.takePicture(), silence));
}
TEST_F (DynamicsEditors, TheShapersBankButtonsSwitchTheCurveOnlyWhileMorphing)
{
    SpectrafoldAP shaper;
    shaper.selectBank (SpectrafoldAP::bankB);
    SpectrafoldUI editor (shaper);
    WindowRig window (editor);
    auto* curve = findChild<CurveGraph> (editor);
    auto* morph = findChild<SpectrafoldUI::MorphContainer> (editor);
    ASSERT_NE (curve, nullptr);
    ASSERT_NE (morph, nullptr);
    auto* a = findChild<juce::TextButton> (*morph, "A");
    auto* b = findChild<juce::TextButton> (*morph, "B");
    auto* morphSwitch = findChild<juce::DrawableButton> (*morph, "enabled");

    // Opening without the morph lights "A" as a click would, and so bank A is the one heard and shown.
    EXPECT_EQ (shaper.getSelectedBank(), SpectrafoldAP::bankA);
    EXPECT_TRUE (a->getToggleState());
    EXPECT_FALSE (b->getToggleState());
    EXPECT_FALSE (a->isEnabled());
    EXPECT_FALSE (b->isEnabled());
    EXPECT_FALSE (shaper.param (SpectrafoldAP::morph).isEnabled());
    // The curve may learn of the bank a little after the editor opens, so this waits, whereas the
    // clicks further down are checked at once.
    EXPECT_TRUE (waitUntil ([&] { return curve->getSelectedBank() == SpectrafoldAP::bankA; }));

    window.click (*morphSwitch);
    EXPECT_TRUE (shaper.isMorphEnabled());
    EXPECT_TRUE (shaper.param (SpectrafoldAP::morph).isEnabled());
    window.click (*a);
    EXPECT_EQ (shaper.getSelectedBank(), SpectrafoldAP::bankA);
    EXPECT_EQ (curve->getSelectedBank(), SpectrafoldAP::bankA);
    window.click (*b);
    EXPECT_EQ (shaper.getSelectedBank(), SpectrafoldAP::bankB);
    EXPECT_EQ (curve->getSelectedBank(), SpectrafoldAP::bankB);

    // Without the morph, bank A is the one heard.
    window.click (*morphSwitch);
    EXPECT_FALSE (shaper.isMorphEnabled());
    EXPECT_EQ (shaper.getSelectedBank(), SpectrafoldAP::bankA);
    EXPECT_EQ (curve->getSelectedBank(), SpectrafoldAP::bankA);
    EXPECT_FALSE (a->isEnabled());
}

TEST_F (DynamicsEditors, TheShapersCrossoversDragApartAndNeverCross)
{
    SpectrafoldAP shaper;
    auto& low = shaper.param (SpectrafoldAP::loCrossover);
    auto& high = shaper.param (SpectrafoldAP::hiCrossover);
    low.updateValue (0.3f, true);
    high.updateValue (0.6f, true);
    SpectrafoldUI editor (shaper);
    WindowRig window (editor);
    auto* strip = findChild<SpectrafoldUI::FFTBand> (editor);
    ASSERT_NE (strip, nullptr);
    const auto w = (float) strip->getWidth();
    const auto at = [&] (float share, float y)
    { return strip->getPosition().toFloat() + WindowRig::Point (share * w, y); };
    GestureLog shaperGestures (shaper);

    window.drag (at (0.3f, 15.0f), at (0.9f, 15.0f));
    // The drag would take the low crossover to 0.9, but it stops the width of the narrowest band
    // short of 0.6, and the high one is not pushed along.
    EXPECT_NEAR (low.getValue(), 0.6f - SpectrafoldAP::narrowestBand, 1.0e-4f);
    EXPECT_NEAR (high.getValue(), 0.6f, 1.0e-4f);
    EXPECT_EQ (shaperGestures.take(), "()");

    // Between the two, a drag down widens the band on both sides.
    low.updateValue (0.3f, true);
    // Forty pixels down move each side by 0.1, so the band from 0.3 to 0.6 becomes 0.2 to 0.7,
    // with one gesture nested in the other because two parameters move together.
    window.drag (at (0.45f, 5.0f), at (0.45f, 45.0f));
    EXPECT_NEAR (low.getValue(), 0.3f - 0.1f, 1.0e-4f);
    EXPECT_NEAR (high.getValue(), 0.6f + 0.1f, 1.0e-4f);
    EXPECT_EQ (shaperGestures.take(), "(())");
}

TEST_F (DynamicsEditors, TheShapersEditorGreysWhatTheAutomaticModesSetAndFallsBackToItsGraphs)
{
    SpectrafoldAP shaper;
    shaper.param (SpectrafoldAP::autoMakeup).setParamValue (1.0f);
    shaper.param (SpectrafoldAP::autoRelease).setParamValue (1.0f);
    SpectrafoldUI editor (shaper);
    WindowRig window (editor);
    auto* outMeter = findChild<AudioLevelIndicator> (editor, "Out");
    ASSERT_NE (outMeter, nullptr);
    EXPECT_FALSE (outMeter->getSlider()->isEnabled());

    // The automatic release greys only the knob that the layout leaves out; the panel's Release stays live.
    EXPECT_FALSE (editor.slider (SpectrafoldAP::release).isEnabled());
    const auto panelKnobs = findChildren<QM_Slider> (*findChild<SpectrafoldUI::ControlContainer> (editor));
    // The count is asserted first because all_of also holds for an empty list.
    ASSERT_EQ (panelKnobs.size(), 4u);
    EXPECT_TRUE (std::ranges::all_of (panelKnobs, [] (auto* knob) { return knob->isEnabled(); }));

    shaper.param (SpectrafoldAP::autoMakeup).setParamValue (0.0f);
    ASSERT_TRUE (waitUntil ([&] { return outMeter->getSlider()->isEnabled(); }));

    // Below a width of 700 the editor leaves out the meter and the morph controls. The history
    // begins 17 pixels left of the edge and is wider by as much: 699 + 17 = 716.
    editor.setSize (699, 450);
    auto* history = findChild<HistoryGraph> (editor);
    EXPECT_EQ (history->getBounds(), juce::Rectangle (-17, 0, 716, 450));
    EXPECT_EQ (findChild<CurveGraph> (editor)->getWidth(), 699);
    EXPECT_TRUE (outMeter->getBounds().isEmpty());
    EXPECT_FALSE (findChild<SpectrafoldUI::MorphContainer> (editor)->isVisible());

    editor.setSize (700, 450);
    EXPECT_FALSE (outMeter->getBounds().isEmpty());
    EXPECT_TRUE (findChild<SpectrafoldUI::MorphContainer> (editor)->isVisible());
}
TEST_F (DynamicsEditors, TheCompressorEditorOpensOnTheHistoryAndKeepsTheViewItWasLeftIn)
{
    {
        // This editor is destroyed at the end of the block, before the second one is built. The
        // view has to outlast it, so it cannot be kept in the editor itself.
        CompressorUI editor (compressor);
        WindowRig window (editor);
        auto* curve = findChild<TransferCurve> (editor);
        auto* detector = findChild<ParaFreqGraph> (editor);
        auto* response = findChild<juce::DrawableButton> (editor, "response");
        auto* input = findChild<juce::DrawableButton> (editor, "input");
        EXPECT_FALSE (curve->isVisible());
        EXPECT_FALSE (detector->isVisible());

        window.click (*input);
        EXPECT_TRUE (detector->isVisible());
        window.click (*response);
        EXPECT_FALSE (input->getToggleState());
        EXPECT_FALSE (detector->isVisible());
        EXPECT_TRUE (curve->isVisible());

        // The curve lies over the history's level part, and follows its separator.
        auto* history = findChild<CompHistGraph> (editor);
        // The curve starts 10 pixels under the separator, cut to whole pixels: a separator at 80.6
        // puts it 90 below the top of the history.
        EXPECT_EQ (curve->getY(), history->getY() + (int) (history->getSeparatorY() + 10.0f));
        const auto grip = history->getPosition().toFloat() + WindowRig::Point (10.0f, history->getSeparatorY());
        window.drag (grip, grip + WindowRig::Point (0.0f, 40.0f));
        EXPECT_EQ (curve->getY(), history->getY() + (int) (history->getSeparatorY() + 10.0f));
    }

    CompressorUI reopened (compressor);
    EXPECT_TRUE (findChild<TransferCurve> (reopened)->isVisible());
}

TEST_F (DynamicsEditors, TheCompressorEditorKeepsItsSpareControlsOutOfSightAndItsHistoryViewSetting)
{
    compressor.setSetting ("viewHistFull", true);
    {
        CompressorUI editor (compressor);
        WindowRig window (editor);
        auto* historyButton = findChild<juce::DrawableButton> (editor, "history");
        ASSERT_NE (historyButton, nullptr);
        EXPECT_TRUE (historyButton->getToggleState());
        EXPECT_TRUE (historyButton->getBounds().isEmpty());
        // The button has no area to click, so its state is set directly. No notification goes out
        // either, so the editor has to store the setting from the button's state when it closes,
        // which is why the setting is read after the block.
        historyButton->setToggleState (false, juce::dontSendNotification);

        for (const auto* text : { "Soft", "Trad", "Tape" })
        {
            auto* button = findChild<juce::TextButton> (editor, text);
            ASSERT_NE (button, nullptr) << text;
            EXPECT_FALSE (button->isVisible()) << text;
        }

        ASSERT_NE (findChild<CompressorUI::ShaperLED> (editor), nullptr);
        EXPECT_FALSE (findChild<CompressorUI::ShaperLED> (editor)->isVisible());

        // Besides the knob of each parameter, a spare one of the threshold and of the ratio that never shows.
        for (const auto index : { Compressor::threshold, Compressor::ratio })
        {
            const auto sliders = findChildren<QM_Slider> (editor);
            const auto spare = std::ranges::find_if (
                sliders, [&] (auto* slider)
                { return slider != &editor.slider (index) && slider->getMidiParam() == &compressor.param (index); });
            ASSERT_NE (spare, sliders.end());
            EXPECT_FALSE ((*spare)->isShowing());
        }
    }

    // The fallback is true, so a setting that was never stored would fail here as well.
    EXPECT_FALSE ((bool) compressor.getSetting ("viewHistFull", true));
}

TEST_F (DynamicsEditors, TheCompressorsModeIsChosenInTwoHalves)
{
    CompressorUI editor (compressor);
    WindowRig window (editor);
    window.click (*findChild<juce::DrawableButton> (editor, "response"));
    using Mode = Compressor::CompressorMode;

    // Each button changes one half of the mode, the kind or the direction, and keeps the other, so
    // the order of the cases matters: Up after Expand gives expandUp, and Compress then keeps the
    // direction and gives compressUp.
    for (const auto& [button, mode] : { std::pair { "Expand", Mode::expandDown },
                                        { "Up", Mode::expandUp },
                                        { "Compress", Mode::compressUp },
                                        { "Down", Mode::compressDown } })
    {
        SCOPED_TRACE (button);
        window.click (*findChild<juce::TextButton> (editor, button));
        EXPECT_EQ (compressor.getMode(), mode);
        EXPECT_TRUE (findChild<juce::TextButton> (editor, button)->getToggleState());
    }
}

TEST_F (DynamicsEditors, TheCompressorEditorShowsTheAuditionAndTheTriggerThatTheCompressorHas)
{
    compressor.setAuditioning (true);
    compressor.param (Compressor::sidechain).setValue (1.0f);
    CompressorUI editor (compressor);
    WindowRig window (editor);
    auto* audition = findChild<juce::TextButton> (editor, "audition");
    auto* trigger = findChild<juce::ComboBox> (editor);
    EXPECT_TRUE (audition->getToggleState());
    // A JUCE ComboBox keeps id 0 for no selection, so the sidechain values 0 and 1 show as ids 1
    // and 2.
    EXPECT_EQ (trigger->getSelectedId(), 2);

    // A preset or a host sets it, and the editor follows.
    compressor.param (Compressor::sidechain).setParamValue (0.0f);
    ASSERT_TRUE (waitUntil ([&] { return trigger->getSelectedId() == 1; }));

    window.click (*findChild<juce::DrawableButton> (editor, "input"));
    window.click (*audition);
    EXPECT_FALSE (compressor.isAuditioning());
}

TEST_F (DynamicsEditors, TheDetectorBandStripFollowsTheBandThatTheDetectorGraphFocuses)
{
    CompressorUI editor (compressor);
    WindowRig window (editor);
    auto& eq = compressor.getDetectorEq();
    auto* graph = findChild<ParaFreqGraph> (editor);
    auto* strip = findChild<FilterBandControls> (editor);
    ASSERT_NE (strip, nullptr);

    const auto showsBand = [&] (int band)
    {
        // Bands count from 0 while the parameter names count from 1, so band 2 looks for "Freq 3".
        // The strip shows a band when one of its knobs is attached to that very parameter.
        const auto* freq = eq.getParameterByName ("Freq " + juce::String (band + 1));
        const auto sliders = findChildren<QM_Slider> (*strip);
        return std::ranges::any_of (sliders, [&] (auto* s) { return s->getMidiParam() == freq; });
    };

    for (const int band : { 2, 0, 3 })
    {
        SCOPED_TRACE (band);
        graph->setFocusedFilter (band);
        EXPECT_TRUE (showsBand (band));
    }
}

TEST_F (DynamicsEditors, TheCompressorEditorGreysTheKnobsThatItsAutomaticModesSet)
{
    compressor.param (Compressor::autoRelease).setParamValue (1.0f);
    compressor.param (Compressor::autoMakeup).setParamValue (1.0f);
    CompressorUI editor (compressor);
    WindowRig window (editor);
    // The index fits while the editor's knobs are found in the order of the parameters. A knob
    // added ahead of them would make it point at another one.
    const auto* release = findChildren<QM_Slider> (editor)[Compressor::release];
    EXPECT_FALSE (release->isEnabled());
    EXPECT_TRUE (release->isVisible());
    EXPECT_FALSE (findChild<AudioLevelIndicator> (editor, "Out")->getSlider()->isEnabled());

    // Narrower than its natural size it shows the history, with the curve over its level part.
    editor.setSize (714, 520);
    auto* history = findChild<CompHistGraph> (editor);
    EXPECT_EQ (history->getBounds(), juce::Rectangle (-17, 0, 731, 520));
    EXPECT_TRUE (findChild<TransferCurve> (editor)->isVisible());
    EXPECT_EQ (findChild<TransferCurve> (editor)->getWidth(), 714);
}
} // namespace spinroll::test
