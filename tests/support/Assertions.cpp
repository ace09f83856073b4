/*
 * Installs a JUCE logger that turns assertion messages into failures. A test listener tells it
 * whether a test is running: if so that test fails, otherwise the process ends with a failure
 * code.
 */
#include "support/Assertions.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

namespace spinroll::test
{
namespace
{
// A count, not a flag, so that allowances can nest or overlap.
std::atomic<int> numAllowances { 0 };
std::atomic<bool> testIsRunning { false };

class TestTracker : public testing::EmptyTestEventListener
{
    void OnTestStart (const testing::TestInfo&) override { testIsRunning = true; }
    void OnTestEnd (const testing::TestInfo&) override { testIsRunning = false; }
};

class AssertionLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        // Other log messages are dropped.
        if (! message.startsWith ("JUCE Assertion failure") || numAllowances > 0)
            return;

        if (testIsRunning)
        {
            ADD_FAILURE() << message;

            if (std::getenv ("SPINROLL_ABORT_ON_ASSERTION") != nullptr)
                std::abort();

            return;
        }

        // This may happen while statics are being destroyed, so _Exit skips the remaining
        // destructors. It need not flush streams, hence the explicit flush.
        std::fprintf (stderr, "%s, outside any test\n", message.toRawUTF8());
        std::fflush (nullptr);
        std::_Exit (EXIT_FAILURE);
    }
};
} // namespace

void failOnJuceAssertions()
{
    // GoogleTest takes ownership of the listener.
    testing::UnitTest::GetInstance()->listeners().Append (new TestTracker);

    // Never deleted: JUCE's leak detectors report while the statics are destroyed.
    juce::Logger::setCurrentLogger (new AssertionLogger);
}

ScopedAllowAssertions::ScopedAllowAssertions()
{
    ++numAllowances;
}

ScopedAllowAssertions::~ScopedAllowAssertions()
{
    --numAllowances;
}
} // namespace spinroll::test
