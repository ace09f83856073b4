#pragma once

namespace spinroll::test
{
/** From now on a JUCE assertion fails the running test, and one at exit (a leak report) fails the process. */
void failOnJuceAssertions();

/** Lets JUCE's assertions pass, on every thread, for a test that feeds JUCE corrupt data on purpose. */
class ScopedAllowAssertions
{
public:
    ScopedAllowAssertions();
    ~ScopedAllowAssertions();

    ScopedAllowAssertions (const ScopedAllowAssertions&) = delete;
    ScopedAllowAssertions& operator= (const ScopedAllowAssertions&) = delete;
};
} // namespace spinroll::test
