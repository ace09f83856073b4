#include "core/MidiActivity.h"

#include "core/MidiBlockDigest.h"

namespace spinroll
{
namespace
{
constexpr float decayPerBlock = 0.9f;
constexpr float floorWhenIdle = 0.1f;
constexpr float floorWhenBusy = 0.05f;
} // namespace

void MidiActivity::update (const juce::MidiBuffer& midi) noexcept
{
    // Most blocks bring nothing to a level that has died away already.
    if (midi.isEmpty() && getLevel() == 0.0f)
        return;

    // Only the last event that it shows counts, which the block's digest has found already in most processors.
    MidiBlockDigest::Summary spare;
    const auto value = midi.isEmpty() ? 0.0f : MidiBlockDigest::summarise (midi, spare).shownValue.value_or (0.0f);
    const auto next = std::max (value, juce::jmap (decayPerBlock, value, getLevel()));
    level.store (next < (midi.isEmpty() ? floorWhenIdle : floorWhenBusy) ? 0.0f : next, std::memory_order_relaxed);
}

} // namespace spinroll
