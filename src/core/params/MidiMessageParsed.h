#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_data_structures/juce_data_structures.h>

namespace spinroll
{

/** One learned MIDI mapping. */
struct MidiMessageParsed
{
    MidiMessageParsed() = default;

    /** An encoder on channel 1. */
    MidiMessageParsed (int controllerNumber, const juce::String& deviceName);
    MidiMessageParsed (const juce::MidiMessage& midiMessage, juce::MidiInput* input);
    MidiMessageParsed (const juce::MidiMessage& midiMessage, const juce::String& deviceName);

    /** From and to a "mapEntry" tree. */
    static MidiMessageParsed fromTree (const juce::ValueTree& entry);
    juce::ValueTree toTree() const;

    /** Controller, velocity and pitch wheel as about 0 to 1, a program's number, and otherwise 0. */
    static float normalisedValueOf (const juce::MidiMessage& midiMessage) noexcept;

    void setValueFromIncomingMidi (const juce::MidiMessage& incoming) noexcept;

    /** "NoteOn", "Control", "Program", "PitchWheel" or empty. */
    juce::String getType() const;

    /** Notes match on channel and number; other messages on their first two bytes, or on all. */
    bool isEqualTo (const juce::MidiMessage& other, bool allBytes) const noexcept;
    bool isEqualTo (const MidiMessageParsed& other) const noexcept;

    juce::String device; ///< empty for any device
    juce::MidiMessage message;
    int deviceMode = 0;
    float value = 0.0f;         ///< when it was learned; 0 to 127 for a controller
    float currentValue = -1.0f; ///< normalised, of the last message that matched
    bool fine = false;
    bool encoder = false;
};

} // namespace spinroll
