#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

namespace spinroll
{

/** One lane of a drum pattern: notes of a single MIDI note number, placed in beats. The list is under a lock. */
class BeatSequence : public juce::ChangeBroadcaster
{
public:
    struct NoteEvent : juce::ReferenceCountedObject
    {
        using Ptr = juce::ReferenceCountedObjectPtr<NoteEvent>;

        /** Moves the note, or one of its ends, down onto a grid (0 for none). A resize that would leave it no length on
            the grid is refused.
        */
        void moveNote (float newStart, float newEnd, float grid) noexcept;

        bool contains (float ppq) const noexcept { return noteOnPPQ <= ppq && ppq <= noteOffPPQ; }

        float noteOnPPQ = 0.0f, noteOffPPQ = 0.0f;
        juce::MPENote note;
        int tag = 0;
    };

    /** A lane with this note number takes no notes. */
    static constexpr int noNote = -1;

    /** The tag is stamped into every note. */
    explicit BeatSequence (int laneNoteNumber = noNote, float beats = 4.0f, int tag = 0);

    /** When it lands on a note, the last one to start before it is cut short. The velocity is 0...1. */
    void addNoteOn (float ppq, float length, float velocity);

    /** Ends the last note that has started by then. */
    void addNoteOff (float ppq);

    /** Removes the notes that start in the range. */
    void clearNotesWithin (juce::Range<float> range);

    /** The first note that sounds then, or null. */
    NoteEvent::Ptr getNoteEventAt (float ppq) const;

    /** Stretches the lane, and its notes with it. */
    void rescale (float newLength);
    float getLengthInBeats() const;

    /** On channel 1, timed in beats. */
    juce::MidiMessageSequence getMidiSequence() const;

    /** Sends a change message. */
    void loadScene (const juce::ValueTree& tree);
    void saveScene (juce::ValueTree tree) const;

private:
    void append (float start, float end, float velocity);

    const int noteNumber, eventTag;
    float lengthInBeats;
    juce::ReferenceCountedArray<NoteEvent, juce::CriticalSection> notes;
};

} // namespace spinroll
