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

    juce::SharedResourcePointer<MySharedData> shared;
    CompressorProcessor compressor;
    GestureLog gestures { compressor };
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
} // namespace spinroll::test
