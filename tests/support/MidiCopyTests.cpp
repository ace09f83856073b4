/*
 * Checks copyMidi in two ways: against written-out results and juce::MidiBuffer::addEvents for a
 * range of events, and byte for byte for a source larger than the reserved room. The second test
 * ends by counting allocations, which needs the copies before it to have grown the buffer.
 */
#include "support/AllocationCounter.h"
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

TEST (MidiCopy, TakesTheRangeAsMidiBufferDoes)
{
    juce::MidiBuffer source;

    // The times sit on the edges that matter: one before zero, two at the same sample to show that
    // order is kept, and 511 and 512 on either side of a block's end.
    for (const auto& [time, note] : { std::pair { -5, 1 }, { 0, 2 }, { 0, 3 }, { 100, 4 }, { 511, 5 }, { 512, 6 } })
        source.addEvent (juce::MidiMessage::noteOn (1, note, 0.5f), time);

    // A negative length sets no end. For { 100, 412, -100 } the range is 100 to 511, so the events
    // at 100 and 511 land at 0 and 411, and the one at 512 stays out.
    const struct
    {
        int start, length, delta;
        std::vector<std::pair<int, int>> expected;
    } cases[] {
        { 0, -1, 0, { { 0, 2 }, { 0, 3 }, { 100, 4 }, { 511, 5 }, { 512, 6 } } },
        { 0, 512, 0, { { 0, 2 }, { 0, 3 }, { 100, 4 }, { 511, 5 } } },
        { 100, 412, -100, { { 0, 4 }, { 411, 5 } } },
        { -10, -1, 10, { { 5, 1 }, { 10, 2 }, { 10, 3 }, { 110, 4 }, { 521, 5 }, { 522, 6 } } },
        { 513, -1, 0, {} },
        { 0, 0, 0, {} },
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (testing::Message() << test.start << " for " << test.length);
        juce::MidiBuffer copied;
        copied.ensureSize (reservedMidiBytes);
        // No expected list holds this note, so a copy that added to the old contents instead of
        // replacing them would fail.
        copied.addEvent (juce::MidiMessage::noteOn (2, 99, 0.5f), 7);

        copyMidi (source, copied, test.start, test.length, test.delta);
        EXPECT_EQ (timesAndNotesOf (copied), test.expected);

        juce::MidiBuffer added;
        added.addEvents (source, test.start, test.length, test.delta);
        EXPECT_EQ (timesAndNotesOf (copied), timesAndNotesOf (added));
    }
}

// The last events of a block are often the ones that let a note or a control go.
TEST (MidiCopy, CopiesABlockPastItsRoomWholeAndKeepsTheRoomThatItGrewTo)
{
    juce::MidiBuffer source;

    // The division spreads the events over samples 0 to 499, which leaves the long message at 500
    // and the note-off at 510 as the last two.
    for (int i = 0; i < 2 * reservedMidiEvents; ++i)
        source.addEvent (juce::MidiMessage::aftertouchChange (1 + i % 16, i % 128, 64),
                         i * 500 / (2 * reservedMidiEvents));

    const std::vector<juce::uint8> dump (30000, 0x11);
    source.addEvent (juce::MidiMessage::createSysExMessage (dump.data(), (int) dump.size()), 500);
    source.addEvent (juce::MidiMessage::noteOff (1, 60), 510);
    ASSERT_GT ((size_t) source.data.size(), 2 * reservedMidiBytes);

    juce::MidiBuffer copied;
    copied.ensureSize (reservedMidiBytes);

    // Both ranges take in every event, since the last is at 510, so each copy must equal the
    // source byte for byte.
    for (const auto& [start, length] : { std::pair { 0, -1 }, { 0, 512 } })
    {
        SCOPED_TRACE (length);
        copyMidi (source, copied, start, length);
        EXPECT_EQ (copied.data.size(), source.data.size());
        EXPECT_TRUE (copied.data == source.data);
    }

    // By now the buffer has grown to the source's size, so another copy must not touch the heap.
    const test::AllocationCounter counted;
    copyMidi (source, copied, 0, 512);
    EXPECT_EQ (counted.getCount(), 0);
}

} // namespace spinroll
