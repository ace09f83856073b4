/*
 * Tries the test support on cases with known answers. The sine helper feeds the measuring
 * functions, and a slider in a WindowRig shows that mouse events arrive with the right place and
 * timing. The slider test is one sequence, in which each step starts from the value that the last
 * one left.
 */
#include "support/TestRig.h"

#include <gtest/gtest-spi.h>

namespace spinroll::test
{
TEST (TestRig, MeasuresASine)
{
    const auto tone = sine (1234.5, 0.2, defaultRate, 0.25f);
    EXPECT_NEAR (dominantFrequency (tone), 1234.5, 0.05);
    EXPECT_NEAR (amplitudeAt (tone, 1234.5), 0.25, 0.001);
    EXPECT_NEAR (rms (tone), 0.25 / std::sqrt (2.0), 0.001);
    // A sine is steepest where it crosses zero, and there one sample moves it by nearly its
    // amplitude times its phase step.
    EXPECT_NEAR (largestStep (tone), 0.25 * juce::MathConstants<double>::twoPi * 1234.5 / defaultRate, 0.001);
}

TEST (TestRig, SeesBothNewAndMalloc)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP();

    const AllocationCounter allocations;
    EXPECT_EQ (allocations.getCount(), 0);
    const juce::MemoryBlock fromMalloc (100);
    EXPECT_EQ (allocations.getCount(), 1);
    const auto fromNew = silence (0.01);
    EXPECT_EQ (allocations.getCount(), 2);
}

TEST (TestRig, KeepsTheUsersFoldersInATemporaryHome)
{
    EXPECT_TRUE (homeFolder().getFileName().startsWith ("spinroll-home-"));
    EXPECT_TRUE (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).isAChildOf (homeFolder()));
}

#if JUCE_DEBUG
TEST (TestRig, FailsOnAJuceAssertionUnlessAllowed)
{
    EXPECT_NONFATAL_FAILURE (jassertfalse, "JUCE Assertion failure");

    const ScopedAllowAssertions allowance;
    jassertfalse;
}
#endif

TEST (TestRig, DrivesAViewWithTheMouse)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setDoubleClickReturnValue (true, 0.25);
    WindowRig window (slider, 200, 40);

    window.drag ({ 20.0f, 20.0f }, { 100.0f, 20.0f });
    EXPECT_NEAR (slider.getValue(), 0.5, 0.01);

    window.click ({ 100.0f, 20.0f });
    // A press first moves the event clock on by four double-click timeouts, so this second click
    // does not reset the slider to 0.25.
    window.click ({ 100.0f, 20.0f });
    EXPECT_NEAR (slider.getValue(), 0.5, 0.01);

    window.doubleClick ({ 100.0f, 20.0f });
    EXPECT_EQ (slider.getValue(), 0.25);

    window.wheel ({ 100.0f, 20.0f }, 0.5f);
    EXPECT_GT (slider.getValue(), 0.25);
}
} // namespace spinroll::test
