#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace spinroll
{
/** Lets one launch of the standalone run at a time on one settings folder, and lets a later launch call the running
    one forward. The lock is a file that only its user may open, and a call is a touch of that same file, so a launch
    that finds the lock held can always leave its call. The file lies in the first of these folders that is the user's,
    that nobody else may write, and in which it can be opened: the settings folder that the path leads to (after every
    link); the user's home as the system knows it; a folder of ours in the system's temporary folder, closed to
    everyone else. Outside the settings folder its name is taken from the resolved settings folder. None of this is
    read from the environment, so neither another user, a second spelling of the same home, nor another temporary
    folder can get between two launches. Built into the standalone alone. Message thread. */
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
        call could not be left. */
    bool callRunningLaunch (juce::String& whyNot) const;

    /** Where the lock lies once `claim` has found a place for it, for messages. */
    juce::File getLockFile() const { return lockFile; }

    /** For a launch that `claim` found unguarded: each folder that was tried, and why it could hold no lock. */
    juce::StringArray getWhyUnguarded() const { return whyUnguarded; }

    std::function<void()> onCalled;

private:
    static constexpr int pollMilliseconds = 250;

    /** When the lock file was last touched, to the nanosecond: JUCE's own file times on Linux keep whole seconds,
        and would miss a second call within the same second. */
    struct CallStamp
    {
        juce::int64 seconds = 0, nanoseconds = 0;
        bool operator== (const CallStamp&) const = default;
    };

    CallStamp readCallStamp() const;
    void timerCallback() override;

    juce::File lockFile;
    int lockDescriptor = -1; // the lock file, held locked by a claimed launch and kept for the call by a later one
    CallStamp lastCall;
    juce::StringArray whyUnguarded;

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
