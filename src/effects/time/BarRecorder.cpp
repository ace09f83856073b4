#include "effects/time/BarRecorder.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"
#include "effects/BlockTools.h"

namespace spinroll
{
namespace
{
constexpr int fewestBeats = 2;
constexpr int mostBeats = 20;

/** 0 to 1, and 0 before the song starts. */
double getBarPhase (const CustomPlayHead& transport) noexcept
{
    const double beats = std::clamp (transport.getSignatureNumerator(), fewestBeats, mostBeats);
    return std::max (0.0, std::fmod (transport.getPpqPosition(), beats) / beats);
}
} // namespace

void BarRecorder::prepare (int barLength, int capacity)
{
    barRecording.prepare (barLength, capacity);
    barSnapshot.reserve (capacity);
    barSnapshot.setLength (barLength);
    barWritePosition = 0;
}

void BarRecorder::record (const juce::AudioBuffer<float>& block, const CustomPlayHead& transport, int barLength)
{
    barRecording.setLength (barLength);
    barSnapshot.setLength (barLength);

    // Rounding must not leave a stale sample between two blocks that follow each other.
    const auto byTransport = static_cast<int> (getBarPhase (transport) * barLength);
    const bool followsOn = wrapIndex (byTransport - getWritePosition() + 1, barLength) <= 2;
    const int start = followsOn ? getWritePosition() : byTransport;
    const int end = barRecording.write (start, block);
    barWritePosition.store (end, std::memory_order_relaxed);

    const int half = barLength / 2;

    if (end >= half ? end - half < block.getNumSamples() : end + barLength - half < block.getNumSamples())
        snapshotHalf (0, half);

    if (end < block.getNumSamples())
        snapshotHalf (half, barLength - half);
}

void BarRecorder::snapshotHalf (int start, int length) noexcept
{
    auto half = partOf (barSnapshot.get(), start, length);
    CopyFromCircularBuffer (&half, &barRecording.getSamples(), start);
}

} // namespace spinroll
