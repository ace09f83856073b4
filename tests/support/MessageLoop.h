#pragma once

#include <functional>

namespace spinroll::test
{
/** Turns the message loop until the condition holds. Returns false if it never did: `ASSERT_TRUE (waitUntil (...))`. */
[[nodiscard]] bool waitUntil (const std::function<bool()>& condition, double timeoutSeconds = 20.0);

/** Delivers every message posted so far, and those that they post in turn (change messages, async updates). */
void deliverMessages();

/** Turns the message loop for a while. For letting an animation run; to await a result use waitUntil. */
void runMessageLoopFor (int milliseconds);
} // namespace spinroll::test
