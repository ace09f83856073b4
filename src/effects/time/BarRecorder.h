#pragma once

#include "core/CustomPlayHead.h"
#include "effects/time/RecordingRing.h"

namespace spinroll
{

/** The last bar of a signal, aligned to the transport's bars, and a snapshot that takes each half once it is whole. */
class BarRecorder
{
public:
    /** Allocates, and starts from silence. */
    void prepare (int barLength, int capacity);

    /** Audio thread. A new bar length keeps the samples that still fit. */
    void record (const juce::AudioBuffer<float>& block, const CustomPlayHead& transport, int barLength);

    /** Audio thread. */
    const juce::AudioBuffer<float>& getSnapshot() const noexcept { return barSnapshot.get(); }

    const RecordingRing& getRecording() const noexcept { return barRecording; }

    /** Any thread. The index just behind the last block. */
    int getWritePosition() const noexcept { return barWritePosition.load (std::memory_order_relaxed); }

private:
    void snapshotHalf (int start, int length) noexcept;

    RecordingRing barRecording;
    ElasticBuffer barSnapshot;
    std::atomic<int> barWritePosition { 0 };
};

} // namespace spinroll
