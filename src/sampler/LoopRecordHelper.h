#pragma once

#include "dsp/ClipMemory.h"
#include "support/DeferredCall.h"
#include "support/OnDemandThread.h"

namespace spinroll
{
/** Where a loop's take lies in its recording, in which a sample's index is its place in the host's measures. */
struct LoopTake
{
    int start = 0, end = 0;
    int measureLength = 1;

    /** The whole measures that were played: 0 for a take too short to make a loop. */
    int getLoopLength() const noexcept;

    /** Where the loop begins: one measure in, when the take was started just before a bar line. */
    int getLoopStart() const noexcept { return end - end % measureLength - getLoopLength(); }

    /** Fades the take's ends, and folds what lies outside the loop onto it. */
    juce::AudioBuffer<float> cut (juce::AudioBuffer<float> recording) const;
};

/** Does the part of recording that the audio thread may not: finding more memory, and cutting a take into a loop.
    It sends a change message when a cut is done.
*/
class LoopRecordHelper : public juce::ChangeBroadcaster
{
public:
    /** The lock is the one that the owner holds while it replaces the samples. */
    LoopRecordHelper (ClipMemory&, juce::CriticalSection& replacementLock);

    /** Any thread. Has the capacity doubled soon. */
    void requestRoom() noexcept;

    /** Any thread. */
    void startCopy (const LoopTake&) noexcept;

    /** Any thread. True from startCopy() until finish() or abandon(). */
    bool isCutting() const noexcept { return stage != Stage::idle; }

    /** Gives the take once its loop is in place, and only once. */
    std::optional<LoopTake> finish() noexcept;

    /** Call with the replacement lock held. */
    void abandon() noexcept;

private:
    enum class Stage
    {
        idle,
        waiting,
        done
    };

    void run();

    ClipMemory& memory;
    juce::CriticalSection& replacementLock;
    LoopTake take;
    std::atomic<Stage> stage { Stage::idle };
    std::atomic<int> capacityWanted { 0 };
    OnDemandThread thread { "Record helper thread", [this] { run(); } };
    DeferredCall wakeUp { [this] { thread.request(); } };
};
} // namespace spinroll
