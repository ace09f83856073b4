#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace spinroll
{

/** The last MIDI messages that reached a master, for the monitor. Of System Exclusive only the kind is kept. */
class RecentMidi
{
public:
    static constexpr size_t capacity = 20;

    RecentMidi();

    /** Audio thread. */
    void add (const juce::MidiMessageMetadata& event) noexcept;

    /** Any other thread. Newest first. */
    std::vector<juce::MidiMessage> getMessages() const;

    /** Changes whenever a message arrives. */
    size_t getNumReceived() const noexcept { return recentNoteIndex; }

private:
    std::array<std::atomic<juce::uint32>, capacity> packedMessages;
    std::atomic<size_t> recentNoteIndex { 0 };
};

} // namespace spinroll
