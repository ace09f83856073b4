#pragma once

#include "dsp/BeatSequence.h"

namespace spinroll
{

/** The lanes of a drum pattern, exported together as MIDI. Ranges are in beats. */
class MidiClip
{
public:
    BeatSequence& addSequence (std::unique_ptr<BeatSequence> lane) { return *sequences.add (std::move (lane)); }

    /** The events of all lanes from the range's start up to its end. A note that the end cuts is ended there. */
    juce::MidiMessageSequence getMidiWithin (juce::Range<float> range) const;

    /** The first four beats as one track, at 96 ticks a beat. */
    juce::MidiFile getAsFile() const;

    void clearNotesWithin (juce::Range<float> range);

private:
    juce::OwnedArray<BeatSequence> sequences;
};

} // namespace spinroll
