#include "core/PlugLoadSave.h"

#if JUCE_LINUX
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace spinroll
{
namespace
{
constexpr double shortestBlockGapSeconds = 0.1;
constexpr double missedBlocksBeforeGivingUp = 3.0;
constexpr juce::uint32 longestFadeWaitMs = 2000;
constexpr juce::uint32 messageThreadPatienceMs = 3000;

/** The handshake between a block and a load needs a full fence between each side's raising of its flag and its
    reading of the other's. The audio thread runs it in every block of every processor, and the worker a few times a
    load, so where the system can fence every thread of the process at once the worker fences for both: the block then
    only keeps the compiler from reordering the two. Decided once, as the library loads, so that both sides agree.
*/
#if JUCE_LINUX
const bool workerFencesForBoth = []
{
    const auto commands = syscall (SYS_membarrier, MEMBARRIER_CMD_QUERY, 0, 0);
    return commands > 0 && (commands & MEMBARRIER_CMD_PRIVATE_EXPEDITED) != 0
           && syscall (SYS_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
}();

/** Every thread of the process that runs now passes a full fence before this returns; the others pass one as they
    are switched back in. */
void fenceEveryThread() noexcept
{
    // Once the process is registered the call does not fail; the fence is what is left to do should it all the same.
    if (syscall (SYS_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
        std::atomic_thread_fence (std::memory_order_seq_cst);
}
#else
const bool workerFencesForBoth = false;

void fenceEveryThread() noexcept {}
#endif
} // namespace

thread_local std::vector<InternalPlugin::PlugLoadSave::Job>* InternalPlugin::PlugLoadSave::memberJobs = nullptr;

InternalPlugin::PlugLoadSave::PlugLoadSave (InternalPlugin& processor)
    : Thread ("Plug Load-Save Thread"), owner (processor)
{
}

InternalPlugin::PlugLoadSave::~PlugLoadSave()
{
    stop();
}

void InternalPlugin::PlugLoadSave::loadSettings()
{
    enqueue ({ Mode::loadSettings, {}, this }, false);
}

void InternalPlugin::PlugLoadSave::loadState (const juce::ValueTree& tree, bool afterFade)
{
    enqueue ({ Mode::loadState, tree.createCopy(), this }, afterFade);
}

void InternalPlugin::PlugLoadSave::savePreset()
{
    enqueue ({ Mode::savePreset, {}, this }, false);
}

bool InternalPlugin::PlugLoadSave::joinOwnersLoad (const juce::ValueTree& tree)
{
    if (memberJobs == nullptr)
        return false;

    if (const Job job { Mode::loadState, tree.createCopy(), this }; open (job, false))
        memberJobs->push_back (job);

    return true;
}

juce::ValueTree InternalPlugin::PlugLoadSave::getPendingState() const
{
    const juce::ScopedLock guard (queueLock);
    return pendingState.createCopy();
}

void InternalPlugin::PlugLoadSave::stop()
{
    {
        const juce::ScopedLock guard (queueLock);
        isStopped = true;
    }

    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

//==============================================================================
bool InternalPlugin::PlugLoadSave::open (const Job& job, bool afterFade)
{
    const juce::ScopedLock guard (queueLock);

    if (isStopped)
        return false;

    ++numJobs;

    if (job.mode == Mode::savePreset)
        return true;

    ++numLoads;

    if (job.mode == Mode::loadState)
        pendingState = job.tree;
    else
        settingsJobIsOpen = true;

    if (auto idle = Phase::idle; afterFade)
        phase.compare_exchange_strong (idle, Phase::fadingOut);
    else
        phase = Phase::held;

    return true;
}

void InternalPlugin::PlugLoadSave::close (const Job& job)
{
    const juce::ScopedLock guard (queueLock);

    if (job.tree == pendingState)
        pendingState = {};

    if (job.mode != Mode::savePreset && --numLoads == 0)
        phase = Phase::idle;

    if (job.mode == Mode::loadSettings)
        settingsJobIsOpen = false;

    --numJobs;
}

void InternalPlugin::PlugLoadSave::enqueue (const Job& job, bool afterFade)
{
    const juce::ScopedLock guard (queueLock);

    if (! open (job, afterFade))
        return;

    // A state that is still waiting would only be overwritten by this one.
    if (job.mode == Mode::loadState && ! queue.empty() && queue.back().mode == Mode::loadState)
    {
        close (queue.back());
        queue.pop_back();
    }

    queue.push_back (job);

    if (! std::exchange (isDraining, true))
    {
        waitForThreadToExit (-1); // It has taken its last job and is on its way out.
        startThread();
    }
}

std::optional<InternalPlugin::PlugLoadSave::Job> InternalPlugin::PlugLoadSave::takeNextJob()
{
    const juce::ScopedLock guard (queueLock);
    isDraining = ! queue.empty();

    if (! isDraining)
        return {};

    auto job = queue.front();
    queue.pop_front();
    return job;
}

void InternalPlugin::PlugLoadSave::run()
{
    while (const auto job = takeNextJob())
        perform (*job);
}

void InternalPlugin::PlugLoadSave::perform (const Job& job)
{
    if (job.mode != Mode::savePreset)
        holdAudio();

    {
        const juce::ScopedLock guard (loadSaveLock);
        std::vector<Job> members;
        const juce::ScopedValueSetter collecting (memberJobs, job.mode == Mode::loadState ? &members : nullptr);

        saving = job.mode == Mode::savePreset;
        applyingLoad = ! saving;

        if (! currentThreadShouldExit())
        {
            switch (job.mode)
            {
                case Mode::loadSettings: owner.applySettings(); break;
                case Mode::loadState: owner.applyState (job.tree.createCopy()); break;
                case Mode::savePreset: owner.saveCurrentPreset(); break;
            }
        }

        for (const auto& member : members)
            member.worker->perform (member);

        saving = applyingLoad = false;
    }

    // Whoever hears of the load finds it over.
    close (job);

    if (job.mode == Mode::loadState)
        owner.loadAnnouncement.trigger();
    else
        owner.sendChangeMessageSoon();
}

void InternalPlugin::PlugLoadSave::holdAudio()
{
    const auto start = juce::Time::getMillisecondCounter();

    while (isFadingOut() && areBlocksArriving() && ! currentThreadShouldExit()
           && juce::Time::getMillisecondCounter() - start < longestFadeWaitMs)
        sleep (1);

    phase = Phase::held;

    if (workerFencesForBoth)
        fenceEveryThread();

    while (processing)
        sleep (1);
}

//==============================================================================
bool InternalPlugin::PlugLoadSave::areBlocksArriving() const noexcept
{
    return juce::Time::getHighResolutionTicks() < nextBlockDeadline;
}

void InternalPlugin::PlugLoadSave::noteBlock (juce::int64 ticks, double blockSeconds) noexcept
{
    // Blocks mostly keep their length, and the gap is worked out again only once it changes.
    if (blockSeconds != gapWorkedOutFor)
    {
        gapWorkedOutFor = blockSeconds;
        gapTicks = juce::Time::secondsToHighResolutionTicks (
            std::max (shortestBlockGapSeconds, missedBlocksBeforeGivingUp * blockSeconds));
    }

    nextBlockDeadline.store (ticks + gapTicks, std::memory_order_relaxed);
}

void InternalPlugin::PlugLoadSave::noteFadedOut() noexcept
{
    auto fading = Phase::fadingOut;
    phase.compare_exchange_strong (fading, Phase::held);
}

bool InternalPlugin::PlugLoadSave::tryBeginProcessing() noexcept
{
    // Each side raises its own flag before it reads the other's, so at least one of them sees the other.
    if (workerFencesForBoth)
    {
        processing.store (true, std::memory_order_relaxed);
        std::atomic_signal_fence (std::memory_order_seq_cst);
    }
    else
    {
        processing.store (true, std::memory_order_seq_cst);
    }

    if (! isLoading())
        return true;

    processing.store (false, std::memory_order_relaxed);
    return false;
}

//==============================================================================
InternalPlugin::PlugLoadSave::ScopedAccess::ScopedAccess (PlugLoadSave& w,
                                                          const std::function<bool()>& isNoLongerNeeded)
    : worker (w)
{
    const auto start = juce::Time::getMillisecondCounter();

    while (! (isLocked = worker.loadSaveLock.tryEnter()))
    {
        if (isNoLongerNeeded != nullptr && isNoLongerNeeded())
            return;

        // A hosted plug-in's save on another thread can be waiting for the message thread. It stands still until we
        // return, so going on without the lock is both safe and the only way out.
        if (! worker.applyingLoad && juce::Time::getMillisecondCounter() - start > messageThreadPatienceMs
            && juce::MessageManager::existsAndIsLockedByCurrentThread())
            return;

        juce::Thread::sleep (1);
    }
}

InternalPlugin::PlugLoadSave::ScopedAccess::~ScopedAccess()
{
    if (isLocked)
        worker.loadSaveLock.exit();
}

} // namespace spinroll
