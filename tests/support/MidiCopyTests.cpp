#include "support/MidiCopy.h"

#include <gtest/gtest.h>

namespace spinroll
{
namespace
{
std::vector<std::pair<int, int>> timesAndNotesOf (const juce::MidiBuffer& midi)
{
    std::vector<std::pair<int, int>> found;

    for (const auto event : midi)
        found.emplace_back (event.samplePosition, event.getMessage().getNoteNumber());

    return found;
}
} // namespace

TEST (MidiCopy, TakesTheRangeAsMidiBufferDoesAndLeavesOutWhatExceedsTheRoom)
{
    juce::MidiBuffer source;

    for (const auto& [time, note] : { std::pair { -5, 1 }, { 0, 2 }, { 0, 3 }, { 100, 4 }, { 511, 5 }, { 512, 6 } })
        source.addEvent (juce::MidiMessage::noteOn (1, note, 0.5f), time);

    constexpr size_t noteOnBytes = 9;

    const struct
    {
        int start, length, delta;
        size_t room;
        std::vector<std::pair<int, int>> expected;
    } cases[] {
        { 0, -1, 0, reservedMidiBytes, { { 0, 2 }, { 0, 3 }, { 100, 4 }, { 511, 5 }, { 512, 6 } } },
        { 0, 512, 0, reservedMidiBytes, { { 0, 2 }, { 0, 3 }, { 100, 4 }, { 511, 5 } } },
        { 100, 412, -100, reservedMidiBytes, { { 0, 4 }, { 411, 5 } } },
        { -10, -1, 10, reservedMidiBytes, { { 5, 1 }, { 10, 2 }, { 10, 3 }, { 110, 4 }, { 521, 5 }, { 522, 6 } } },
        { 0, -1, 0, 3 * noteOnBytes - 1, { { 0, 2 }, { 0, 3 } } },
        { 0, -1, 0, 0, {} },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (testing::Message() << test.start << " for " << test.length << " room " << test.room);
        juce::MidiBuffer copied;
        copied.ensureSize (reservedMidiBytes);
        copied.addEvent (juce::MidiMessage::noteOn (2, 99, 0.5f), 7);

        copyMidi (source, copied, test.start, test.length, test.delta, test.room);
        EXPECT_EQ (timesAndNotesOf (copied), test.expected);

        // What juce::MidiBuffer::addEvents() gives for the same, when all fits.
        if (test.room == reservedMidiBytes)
        {
            juce::MidiBuffer added;
            added.addEvents (source, test.start, test.length, test.delta);
            EXPECT_EQ (timesAndNotesOf (copied), timesAndNotesOf (added));
        }
    }
}

} // namespace spinroll
