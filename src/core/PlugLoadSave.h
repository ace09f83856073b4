#pragma once

#include "core/InternalPlugin.h"

#include <deque>

namespace spinroll
{

/** A processor's worker for loads and preset saves, and the handshake that keeps a load and the audio apart.

    Jobs run in the order asked for, on a thread that lives only while there are any. For a state the audio thread
    first fades to the dry signal, and from then until the last load has ended it leaves the processor's own work out.
    When no blocks are arriving the load goes ahead without the fade.
*/
class InternalPlugin::PlugLoadSave : private juce::Thread
{
public:
    explicit PlugLoadSave (InternalPlugin& processor);
    ~PlugLoadSave() override;

    // Any thread but the audio thread. None of these waits for a job.

    void loadSettings();
    void loadState (const juce::ValueTree& tree, bool afterFade);
    void savePreset();

    /** Called from another processor's load, joins that load and returns true. */
    bool joinOwnersLoad (const juce::ValueTree& tree);

    /** A copy of the newest state that has not finished loading; invalid when there is none. */
    juce::ValueTree getPendingState() const;

    /** Abandons the jobs and waits for the thread. No job is accepted afterwards. */
    void stop();

    // Any thread

    bool isFadingOut() const noexcept { return phase == Phase::fadingOut; }
    bool isLoading() const noexcept { return phase == Phase::held; }
    bool isSaving() const noexcept { return saving; }
    bool isBusy() const noexcept { return numJobs > 0; }
    bool isLoadingSettings() const noexcept { return settingsJobIsOpen; }

    // Audio thread

    /** Notes that audio is running, and how long it may be until the next block. */
    void noteBlock (juce::int64 ticks, double blockSeconds) noexcept;
    void noteFadedOut() noexcept;

    /** True when the processor's own work may run, which endProcessing() must then follow. Only the start is a
        handshake with the worker; the end need only let the worker see the block's writes before it. */
    bool tryBeginProcessing() noexcept;
    void endProcessing() noexcept { processing.store (false, std::memory_order_release); }

    /** Keeps jobs, saves and preparations apart. */
    class ScopedAccess
    {
    public:
        /** Gives up waiting as soon as `isNoLongerNeeded` says so. */
        explicit ScopedAccess (PlugLoadSave&, const std::function<bool()>& isNoLongerNeeded = {});
        ~ScopedAccess();

    private:
        PlugLoadSave& worker;
        bool isLocked = false;

        JUCE_DECLARE_NON_COPYABLE (ScopedAccess)
    };

private:
    enum class Phase
    {
        idle,
        fadingOut,
        held
    };
    enum class Mode
    {
        loadSettings,
        loadState,
        savePreset
    };

    struct Job
    {
        Mode mode = Mode::loadState;
        juce::ValueTree tree;
        PlugLoadSave* worker = nullptr;
    };

    bool open (const Job& job, bool afterFade);
    void close (const Job& job);
    void enqueue (const Job& job, bool afterFade);
    std::optional<Job> takeNextJob();
    void run() override;
    void perform (const Job& job);
    void holdAudio();
    bool areBlocksArriving() const noexcept;

    /** The loads of members that the load on this thread has asked for. */
    static thread_local std::vector<Job>* memberJobs;

    InternalPlugin& owner;
    juce::CriticalSection loadSaveLock;

    juce::CriticalSection queueLock;
    std::deque<Job> queue;
    juce::ValueTree pendingState;
    int numLoads = 0;
    bool isDraining = false;
    bool isStopped = false;

    std::atomic<int> numJobs { 0 };
    std::atomic<Phase> phase { Phase::idle };
    std::atomic<bool> processing { false };
    std::atomic<bool> saving { false };
    std::atomic<bool> applyingLoad { false };
    std::atomic<bool> settingsJobIsOpen { false };
    std::atomic<juce::int64> nextBlockDeadline { 0 };

    // The audio thread's: how long may pass after a block of this length before blocks count as having stopped.
    double gapWorkedOutFor = -1.0;
    juce::int64 gapTicks = 0;
};

} // namespace spinroll
