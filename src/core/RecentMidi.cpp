/*
 * Packs the start of each arriving MIDI message into one atomic word of a ring, so that a reader
 * needs no lock and never meets a half-written message.
 */
#include "core/RecentMidi.h"

namespace spinroll
{
namespace
{
constexpr int maxBytes = 3;
constexpr int systemExclusive = 0xf0;

juce::uint32 pack (const juce::uint8* bytes, int numBytes) noexcept
{
    // The first byte goes lowest: 90 3c 7f becomes 0x7f3c90.
    juce::uint32 packed = 0;

    for (int i = 0; i < juce::jmin (numBytes, maxBytes); ++i)
        packed |= (juce::uint32) bytes[i] << (8 * i);

    return packed;
}

juce::MidiMessage unpack (juce::uint32 packed)
{
    const juce::uint8 bytes[maxBytes] { (juce::uint8) packed, (juce::uint8) (packed >> 8),
                                        (juce::uint8) (packed >> 16) };

    if (bytes[0] == systemExclusive)
        return {};

    return { bytes, juce::MidiMessage::getMessageLengthFromFirstByte (bytes[0]) };
}
} // namespace

RecentMidi::RecentMidi()
{
    // Every slot starts with a status byte, which unpack() needs to find a length.
    const auto filler = juce::MidiMessage::noteOn (1, 1, 1.0f);

    for (auto& message : packedMessages)
        message = pack (filler.getRawData(), filler.getRawDataSize());
}

void RecentMidi::add (const juce::MidiMessageMetadata& event) noexcept
{
    constexpr juce::uint8 statusBit = 0x80;

    if (event.numBytes > 0 && (event.data[0] & statusBit) != 0)
        packedMessages[recentNoteIndex++ % capacity] = pack (event.data, event.numBytes);
}

std::vector<juce::MidiMessage> RecentMidi::getMessages() const
{
    std::vector<juce::MidiMessage> messages;
    const auto next = recentNoteIndex.load();

    // With next at 3, age 1 gives slot 2, the newest, and age 20 gives slot 3, the oldest.
    for (size_t age = 1; age <= capacity; ++age)
        messages.push_back (unpack (packedMessages[(next + capacity - age) % capacity]));

    return messages;
}

} // namespace spinroll
