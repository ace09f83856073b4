/*
 * Keeps a list of timed notes for one MIDI note number, and turns it into a MIDI sequence or into
 * a saved tree and back. Notes enter through append(), which addNoteOn() and loadScene() call with
 * the list's lock held. The lane's public methods take that lock, and a thread may take it again,
 * so addNoteOn() can call getNoteEventAt() and addNoteOff() inside its own hold.
 */
#include "dsp/BeatSequence.h"

namespace spinroll
{

namespace
{
const juce::Identifier numNotesKey { "numNotes" };
const juce::Identifier noteOnKey { "noteOnPPQ" };
const juce::Identifier noteOffKey { "noteOffPPQ" };
const juce::Identifier velocityKey { "noteVel" };

constexpr int midiChannel = 1;
constexpr float gapBeforeNewNote = 0.01f;

juce::Identifier noteType (int index)
{
    return "note" + juce::String (index);
}
} // namespace

void BeatSequence::NoteEvent::moveNote (float newStart, float newEnd, float grid) noexcept
{
    const auto snap = [grid] (float ppq) { return grid > 0.0f ? ppq - std::fmod (ppq, grid) : ppq; };
    // An end counts as moved when it differs at all from the stored value, so a caller who resizes
    // must pass the other end back exactly as it is.
    const bool startMoves = newStart != noteOnPPQ;
    const bool endMoves = newEnd != noteOffPPQ;
    const bool keepsLength = snap (newEnd) > snap (newStart);

    if (grid <= 0.0f || (startMoves && endMoves))
    {
        // A move snaps the start and shifts the end by the same amount, so the length is kept: 1.3
        // to 2.3 on a grid of 0.25 becomes 1.25 to 2.25.
        noteOnPPQ = snap (newStart);
        noteOffPPQ = newEnd - (newStart - noteOnPPQ);
    }
    else if (endMoves && keepsLength)
    {
        noteOffPPQ = snap (newEnd);
    }
    else if (startMoves && keepsLength)
    {
        noteOnPPQ = snap (newStart);
    }
}

BeatSequence::BeatSequence (int laneNoteNumber, float beats, int tag)
    : noteNumber (laneNoteNumber), eventTag (tag), lengthInBeats (beats)
{
}

void BeatSequence::append (float start, float end, float velocity)
{
    if (noteNumber == noNote)
        return;

    auto* event = notes.add (new NoteEvent());
    event->noteOnPPQ = start;
    event->noteOffPPQ = end;
    event->tag = eventTag;
    // The velocity is tested with a greater-than, so a NaN becomes 0, as negative values do.
    event->note = juce::MPENote (
        midiChannel, noteNumber, juce::MPEValue::fromUnsignedFloat (velocity > 0.0f ? std::min (velocity, 1.0f) : 0.0f),
        juce::MPEValue::centreValue(), juce::MPEValue::maxValue(), juce::MPEValue::maxValue(), juce::MPENote::keyDown);
}

void BeatSequence::addNoteOn (float ppq, float length, float velocity)
{
    const juce::ScopedLock guard (notes.getLock());

    // Sorted first: the note added last time may be out of order, and would be stretched in place of the right one.
    std::stable_sort (notes.begin(), notes.end(),
                      [] (const auto* a, const auto* b) { return a->noteOnPPQ < b->noteOnPPQ; });

    // With a note from 1.0 to 2.0 and a new one at 1.5, the old note ends at 1.49. The gap is
    // needed because contains() counts both ends, so notes that touched would both sound at 1.5.
    if (getNoteEventAt (ppq) != nullptr)
        addNoteOff (ppq - gapBeforeNewNote);

    append (ppq, ppq + length, velocity);
}

void BeatSequence::addNoteOff (float ppq)
{
    const juce::ScopedLock guard (notes.getLock());

    // Searching from the back finds the latest start only while the list is in order. The end is
    // set whether that shortens or lengthens the note.
    for (int i = notes.size(); --i >= 0;)
    {
        if (notes[i]->noteOnPPQ <= ppq)
        {
            notes[i]->noteOffPPQ = ppq;
            return;
        }
    }
}

void BeatSequence::clearNotesWithin (juce::Range<float> range)
{
    const juce::ScopedLock guard (notes.getLock());

    for (int i = notes.size(); --i >= 0;)
        if (range.contains (notes[i]->noteOnPPQ))
            notes.remove (i);
}

BeatSequence::NoteEvent::Ptr BeatSequence::getNoteEventAt (float ppq) const
{
    const juce::ScopedLock guard (notes.getLock());

    for (auto* event : notes)
        if (event->contains (ppq))
            return event;

    return nullptr;
}

void BeatSequence::rescale (float newLength)
{
    const juce::ScopedLock guard (notes.getLock());
    // Going from 4 to 8 beats gives 2, so a note at 1.5 moves to 3. A lane without length keeps
    // its notes where they are.
    const float factor = lengthInBeats > 0.0f ? newLength / lengthInBeats : 1.0f;
    lengthInBeats = newLength;

    for (auto* event : notes)
    {
        event->noteOnPPQ *= factor;
        event->noteOffPPQ *= factor;
    }
}

float BeatSequence::getLengthInBeats() const
{
    const juce::ScopedLock guard (notes.getLock());
    return lengthInBeats;
}

juce::MidiMessageSequence BeatSequence::getMidiSequence() const
{
    const juce::ScopedLock guard (notes.getLock());
    juce::MidiMessageSequence sequence;

    for (const auto* event : notes)
    {
        const float velocity = event->note.noteOnVelocity.asUnsignedFloat();
        sequence.addEvent (juce::MidiMessage::noteOn (midiChannel, event->note.initialNote, velocity),
                           event->noteOnPPQ);
        sequence.addEvent (juce::MidiMessage::noteOff (midiChannel, event->note.initialNote, velocity),
                           event->noteOffPPQ);
    }

    sequence.updateMatchedPairs();
    return sequence;
}

void BeatSequence::loadScene (const juce::ValueTree& tree)
{
    const juce::ScopedLock guard (notes.getLock());
    notes.clear();

    // The number of children bounds the loop, so a stored count that is too large cannot make it
    // run on; a missing count reads as 0.
    for (int i = 0; i < std::min (static_cast<int> (tree[numNotesKey]), tree.getNumChildren()); ++i)
    {
        const auto child = tree.getChildWithName (noteType (i));
        append (child[noteOnKey], child[noteOffKey], child[velocityKey]);
    }

    sendChangeMessage();
}

void BeatSequence::saveScene (juce::ValueTree tree) const
{
    const juce::ScopedLock guard (notes.getLock());
    // Children left by an earlier, longer save stay in the tree, but loadScene() stops at this
    // count: after saves of five notes and then three, it reads note0 to note2.
    tree.setProperty (numNotesKey, notes.size(), nullptr);

    for (int i = 0; i < notes.size(); ++i)
        tree.getOrCreateChildWithName (noteType (i), nullptr)
            .setProperty (noteOnKey, notes[i]->noteOnPPQ, nullptr)
            .setProperty (noteOffKey, notes[i]->noteOffPPQ, nullptr)
            .setProperty (velocityKey, notes[i]->note.noteOnVelocity.asUnsignedFloat(), nullptr);
}

} // namespace spinroll
