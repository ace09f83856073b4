/*
 * Merges the lanes into one sequence and, for a file, rescales its times from beats to ticks.
 * Times keep counting from beat 0, whatever the range's start.
 */
#include "dsp/MidiClip.h"

namespace spinroll
{

namespace
{
constexpr int ticksPerBeat = 96;
constexpr float beatsInFile = 4.0f;
} // namespace

juce::MidiMessageSequence MidiClip::getMidiWithin (juce::Range<float> range) const
{
    juce::MidiMessageSequence merged;

    for (const auto* lane : sequences)
    {
        const auto events = lane->getMidiSequence();
        merged.addSequence (events, 0.0, range.getStart(), range.getEnd());

        // addSequence() leaves out events at or after the end, so a note from 3.5 to 4.5 would
        // lose its note-off in a range ending at 4. It gets one at 4 instead.
        for (const auto* event : events)
            if (const auto* off = event->noteOffObject;
                off != nullptr && off->message.getTimeStamp() >= range.getEnd()
                && range.contains (static_cast<float> (event->message.getTimeStamp())))
                merged.addEvent (off->message.withTimeStamp (range.getEnd()));
    }

    // Links each note-on to its note-off within the merged sequence, including the ones added
    // above.
    merged.updateMatchedPairs();
    return merged;
}

juce::MidiFile MidiClip::getAsFile() const
{
    auto track = getMidiWithin ({ 0.0f, beatsInFile });

    for (auto* event : track)
        event->message.setTimeStamp (event->message.getTimeStamp() * ticksPerBeat);

    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerBeat);
    file.addTrack (track);
    return file;
}

void MidiClip::clearNotesWithin (juce::Range<float> range)
{
    for (auto* lane : sequences)
        lane->clearNotesWithin (range);
}

} // namespace spinroll
