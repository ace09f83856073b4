/*
 * Runs JUCE's message loop in slices of a millisecond from within a test, so that the calling
 * thread can await what messages bring about.
 */
#include "support/MessageLoop.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace spinroll::test
{
bool waitUntil (const std::function<bool()>& condition, double timeoutSeconds)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutSeconds * 1000.0;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        runMessageLoopFor (1);
    }

    return true;
}

void deliverMessages()
{
    // Each round posts a marker behind what is already queued; later rounds catch messages that
    // the earlier ones posted, up to this depth.
    constexpr int generationsOfMessages = 4;

    for (int generation = 0; generation < generationsOfMessages; ++generation)
    {
        // Shared with the callback, which may still run after a timeout has ended this round.
        const auto arrived = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([arrived] { *arrived = true; });
        EXPECT_TRUE (waitUntil ([&] { return *arrived; })) << "The message loop is stuck";
    }
}

void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace spinroll::test
