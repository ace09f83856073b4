#include "effect_ui/graphs/CompHistGraph.h"
#include "effect_ui/graphs/TransferCurve.h"
#include "effects/EffectRig.h"
#include "effects/dynamics/CompressorProcessor.h"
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
    compressor.param (Compressor::knee).setParamValue (0.0f);
    WindowRig window (curve);
    window.takePicture();

    const auto heightAt = [&] (float inputDb)
    {
        const auto x = std::round (curve.get_X_for_db (inputDb));

        for (juce::Path::Iterator point (curve.getCurve()); point.next();)
            if (point.elementType == juce::Path::Iterator::lineTo && point.x1 == x)
                return curve.get_dB_for_Y (point.y1);

        return std::numeric_limits<float>::quiet_NaN();
    };

    EXPECT_NEAR (heightAt (-40.0f), -40.0f, 0.5f);
    EXPECT_NEAR (heightAt (-6.0f), -24.0f + 18.0f * 0.5f, 1.0f);
}
TEST_F (DynamicsEditors, TheHistoryKeepsItsNewestStepAtTheRightAcrossWrapsRedrawsAndResizes)
{
    CompHistGraph graph (compressor);
    graph.setSize (300, 200);
    WindowRig window (graph);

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

    for (const auto& [thresholdDb, deepestDb] : { std::pair { -2.0f, -3.0f }, { -40.0f, -60.0f }, { -12.0f, -18.0f } })
    {
        SCOPED_TRACE (thresholdDb);
        threshold.setParamValue (thresholdDb);
        EXPECT_FLOAT_EQ (graph.get_Y_for_GR (deepestDb), bottom);
        EXPECT_LT (graph.get_Y_for_GR (0.9f * deepestDb), bottom);
    }
}
} // namespace spinroll::test
