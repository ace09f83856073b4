#include "core/MidiActivity.h"

#include "core/params/MidiMessageParsed.h"

namespace spinroll
{
namespace
{
constexpr float decayPerBlock = 0.9f;
constexpr float floorWhenIdle = 0.1f;
constexpr float floorWhenBusy = 0.05f;

float lastValueIn (const juce::MidiBuffer& midi) noexcept
{
    constexpr int channelMessageSize = 3;
    auto value = 0.0f;

    for (const auto event : midi)
    {
        if (event.numBytes != channelMessageSize)
            continue;

        if (const auto message = event.getMessage(); message.isAftertouch())
            value = (float) message.getAfterTouchValue() / 127.0f;
        else if (message.isNoteOn() || message.isController() || message.isPitchWheel())
            value = MidiMessageParsed::normalisedValueOf (message);
    }

    return value;
}
} // namespace

void MidiActivity::update (const juce::MidiBuffer& midi) noexcept
{
    // Most blocks bring nothing to a level that has died away already.
    if (midi.isEmpty() && getLevel() == 0.0f)
        return;

    const auto value = lastValueIn (midi);
    const auto next = std::max (value, juce::jmap (decayPerBlock, value, getLevel()));
    level.store (next < (midi.isEmpty() ? floorWhenIdle : floorWhenBusy) ? 0.0f : next, std::memory_order_relaxed);
}

} // namespace spinroll
