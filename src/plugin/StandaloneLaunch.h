#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace spinroll
{
/** Lets one launch of the standalone run at a time on one settings folder, and lets a later launch call the running
    one forward. The lock is a file that only its user may open, in the settings folder that the path leads to (after
    every link), or, where that folder cannot be written, in a folder of the user's own for running programs, under a
    name taken from that same folder. So neither another user nor a second spelling of the same home can get between
    two launches. Built into the standalone alone. Message thread. */
class StandaloneLaunch : private juce::Timer
{
public:
    enum class Claim
    {
        claimed,       // no other launch runs on these settings; `onCalled` now runs whenever a later one asks
        heldByAnother, // another launch runs on them: call it forward
        unguarded      // no lock could be set up anywhere: this launch runs beside any other
    };

    StandaloneLaunch() = default;
    ~StandaloneLaunch() override;

    Claim claim();

    /** For a launch that found the lock held: asks the running one to come forward. False, with the reason, when the
        call could not be left where the running one looks for it. */
    bool callRunningLaunch (juce::String& whyNot) const;

    /** Where the lock lies once `claim` has looked, for messages. */
    juce::File getLockFile() const { return lockFile; }

    std::function<void()> onCalled;

private:
    static constexpr int pollMilliseconds = 250;

    /** When the call file was last touched, to the nanosecond: JUCE's own file times on Linux keep whole seconds,
        and would miss a second call within the same second. Zero while there is no file. */
    struct CallStamp
    {
        juce::int64 seconds = 0, nanoseconds = 0;
        bool operator== (const CallStamp&) const = default;
    };

    CallStamp readCallStamp() const;
    void timerCallback() override;

    juce::File lockFile, callFile;
    int lockDescriptor = -1;
    CallStamp lastCall;

    JUCE_DECLARE_NON_COPYABLE (StandaloneLaunch)
};

/** Turns SIGTERM and SIGINT (a logout, `kill`, Ctrl-C in a terminal) into the same quit as the window's close, so that
    the standalone writes its settings and ends with 0. A second signal while the quit is under way ends it at once, as
    the signal would have done. Message thread. */
class QuitOnSignals : private juce::Timer
{
public:
    explicit QuitOnSignals (std::function<void()> quitAsUserWould);
    ~QuitOnSignals() override;

private:
    static constexpr int pollMilliseconds = 50;

    void timerCallback() override;

    std::function<void()> quit;

    JUCE_DECLARE_NON_COPYABLE (QuitOnSignals)
};
} // namespace spinroll
