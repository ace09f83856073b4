/*
 * Checks how drum lanes edit, snap, store and export their notes, mostly by comparing the event
 * times of the MIDI they produce. Times are in beats in a lane and in ticks in an exported file.
 */
#include "dsp/MidiClip.h"
#include "support/TestRig.h"

namespace spinroll::test
{
namespace
{
std::vector<double> timesOf (const juce::MidiMessageSequence& sequence)
{
    std::vector<double> times;

    // Rounded to hundredths, so that float error doesn't spoil the exact comparisons.
    for (const auto* event : sequence)
        times.push_back (std::round (event->message.getTimeStamp() * 100.0) / 100.0);

    return times;
}
} // namespace

TEST (BeatSequence, ANewNoteCutsTheOneUnderItAndEditsSurviveAScene)
{
    BeatSequence lane (36), restored (36), unassigned;
    // A lane made without a note number takes no notes.
    unassigned.addNoteOn (0.0f, 1.0f, 1.0f);
    EXPECT_EQ (unassigned.getNoteEventAt (0.5f), nullptr);

    lane.addNoteOn (0.5f, 1.0f, 0.5f);
    lane.addNoteOn (0.0f, 0.25f, 1.0f);
    // Starts inside the note from 0.5 to 1.5, which is therefore cut to end at 0.99, just before
    // it.
    lane.addNoteOn (1.0f, 1.0f, 1.0f);
    EXPECT_EQ (timesOf (lane.getMidiSequence()), (std::vector { 0.0, 0.25, 0.5, 0.99, 1.0, 2.0 }));

    // Removes the note at 0 but not the one starting at 0.5. The note-off then shortens the last
    // note to 1.5, and rescaling to 8 beats doubles all times: 0.99 becomes 1.98.
    lane.clearNotesWithin ({ 0.0f, 0.5f });
    lane.addNoteOff (1.5f);
    lane.rescale (8.0f);

    juce::ValueTree scene ("scene");
    lane.saveScene (scene);
    restored.loadScene (scene);
    EXPECT_EQ (timesOf (restored.getMidiSequence()), (std::vector { 1.0, 1.98, 2.0, 3.0 }));
    // 0.5 * 127 is 63.5, stored as 64.
    EXPECT_EQ (restored.getMidiSequence().getEventPointer (0)->message.getVelocity(), 64);
}

TEST (BeatSequence, NotesMoveOnTheGrid)
{
    struct Case
    {
        float start, end, grid, expectedStart, expectedEnd;
    };

    // A grid of 0 leaves times alone. In the fourth case the end 1.1 would snap to 1.0, onto the
    // start, so the note keeps its old end of 2.0.
    for (const auto c : { Case { 1.3f, 2.3f, 0.25f, 1.25f, 2.25f }, Case { 1.3f, 2.3f, 0.0f, 1.3f, 2.3f },
                          Case { 1.0f, 2.6f, 0.25f, 1.0f, 2.5f }, Case { 1.0f, 1.1f, 0.25f, 1.0f, 2.0f },
                          Case { 0.6f, 2.0f, 0.25f, 0.5f, 2.0f } })
    {
        BeatSequence::NoteEvent note;
        // Gives the note a known place without a grid, since the result can depend on where it
        // was.
        note.moveNote (1.0f, 2.0f, 0.0f);
        note.moveNote (c.start, c.end, c.grid);
        EXPECT_FLOAT_EQ (note.noteOnPPQ, c.expectedStart);
        EXPECT_FLOAT_EQ (note.noteOffPPQ, c.expectedEnd);
    }
}

TEST (MidiClip, ExportsItsFirstFourBeatsWithNoNoteLeftHanging)
{
    MidiClip clip;
    clip.addSequence (std::make_unique<BeatSequence> (36)).addNoteOn (1.0f, 0.5f, 1.0f);
    auto& snare = clip.addSequence (std::make_unique<BeatSequence> (38));
    snare.addNoteOn (3.0f, 1.0f, 1.0f);
    snare.addNoteOn (5.0f, 1.0f, 1.0f);

    const auto file = clip.getAsFile();
    EXPECT_EQ (file.getTimeFormat(), 96);
    // At 96 ticks a beat, 1.5 becomes 144 and 4.0 becomes 384. Both lanes share the track, and the
    // note at beat 5 is left out.
    EXPECT_EQ (timesOf (*file.getTrack (0)), (std::vector { 96.0, 144.0, 288.0, 384.0 }));
}
} // namespace spinroll::test
