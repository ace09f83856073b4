/*
 * Turns MIDI messages into mappings, compares them, and converts them to and from settings tree
 * entries. A message and its device name enter through a constructor or a tree entry; one set of
 * type names serves both directions, so a type written by toTree() must be one that
 * rebuildMessage() knows. The stored value is kept apart from the message, since small controller
 * values may be zeroed in it.
 */
#include "core/params/MidiMessageParsed.h"

namespace spinroll
{
namespace
{
const juce::Identifier entryType { "mapEntry" }, deviceKey { "device" }, typeKey { "type" }, channelKey { "channel" },
    numberKey { "number" }, valueKey { "midiValueNormalized" }, deviceModeKey { "deviceMode" }, fineKey { "fine" },
    controllerNumberKey { "controllerNumber" }, controllerValueKey { "controllerValue" };

constexpr const char *noteType = "NoteOn", *controllerType = "Control", *programType = "Program",
                     *pitchWheelType = "PitchWheel";

// A centred wheel, 8192, gives 8192 / 16129, about 0.508; the top, 16383, gives about 1.016,
// slightly above 1.
constexpr float pitchWheelScale = 127.0f * 127.0f;

// Controllers keep their raw 0 to 127 value, and anything below the threshold becomes 0: with 4, a
// value of 3 is stored as 0 but 4 stays 4.
float storedValueOf (const juce::MidiMessage& message, int smallestControllerValue) noexcept
{
    if (! message.isController())
        return MidiMessageParsed::normalisedValueOf (message);

    return message.getControllerValue() < smallestControllerValue ? 0.0f : (float) message.getControllerValue();
}

juce::MidiMessage rebuildMessage (const juce::ValueTree& entry)
{
    const auto type = entry[typeKey].toString();
    const auto channel = juce::jlimit (1, 16, (int) entry[channelKey]);
    const auto number = (int) entry[numberKey] & 127;
    const auto velocity = (float) entry[valueKey];

    // The comparison also turns a NaN velocity into 0, which std::min alone would let through.
    if (type == noteType)
        return juce::MidiMessage::noteOn (channel, number, velocity > 0.0f ? std::min (velocity, 1.0f) : 0.0f);

    if (type == controllerType)
        return juce::MidiMessage::controllerEvent (channel, number, (int) entry[controllerValueKey] & 127);

    if (type == programType)
        return juce::MidiMessage::programChange (channel, number);

    if (type == pitchWheelType)
        return juce::MidiMessage::pitchWheel (channel, number);

    // An unknown type yields JUCE's default message, an empty sysex, which equals no note or
    // controller.
    return {};
}
} // namespace

MidiMessageParsed::MidiMessageParsed (int controllerNumber, const juce::String& deviceName)
    : device (deviceName), message (juce::MidiMessage::controllerEvent (1, controllerNumber, 0)), encoder (true)
{
}

// A null input leaves the device empty, so the mapping accepts any device.
MidiMessageParsed::MidiMessageParsed (const juce::MidiMessage& midiMessage, juce::MidiInput* input)
    : device (input != nullptr ? input->getName() : juce::String()),
      message (midiMessage),
      value (storedValueOf (midiMessage, 4))
{
}

MidiMessageParsed::MidiMessageParsed (const juce::MidiMessage& midiMessage, const juce::String& deviceName)
    : device (deviceName), message (midiMessage), value (storedValueOf (midiMessage, 0))
{
}

// The stored value must overwrite the one the constructor derives: a controller learned at 2
// through a MidiInput has value 0, while its rebuilt message still says 2. Missing properties read
// as 0, false or empty.
MidiMessageParsed MidiMessageParsed::fromTree (const juce::ValueTree& entry)
{
    MidiMessageParsed mapping (rebuildMessage (entry), entry[deviceKey].toString());
    mapping.value = entry[valueKey];
    mapping.deviceMode = entry[deviceModeKey];
    mapping.fine = entry[fineKey];
    return mapping;
}

juce::ValueTree MidiMessageParsed::toTree() const
{
    juce::ValueTree entry { entryType,
                            { { deviceKey, device },
                              { typeKey, getType() },
                              { channelKey, message.getChannel() },
                              { numberKey, message.getRawDataSize() > 1 ? (int) message.getRawData()[1] : 0 },
                              { valueKey, (double) value },
                              { deviceModeKey, deviceMode },
                              { fineKey, fine } } };

    // The raw controller value needs its own property because the stored value may have been
    // zeroed.
    if (message.isController())
        entry.setProperty (controllerNumberKey, message.getControllerNumber(), nullptr)
            .setProperty (controllerValueKey, message.getControllerValue(), nullptr);

    return entry;
}

float MidiMessageParsed::normalisedValueOf (const juce::MidiMessage& midiMessage) noexcept
{
    if (midiMessage.isController())
        return (float) midiMessage.getControllerValue() / 127.0f;

    // JUCE does not count a note-on with velocity 0 as a note-on, so it ends up as 0, like a
    // note-off.
    if (midiMessage.isNoteOn())
        return (float) midiMessage.getVelocity() / 127.0f;

    if (midiMessage.isProgramChange())
        return (float) midiMessage.getProgramChangeNumber();

    return midiMessage.isPitchWheel() ? (float) midiMessage.getPitchWheelValue() / pitchWheelScale : 0.0f;
}

void MidiMessageParsed::setValueFromIncomingMidi (const juce::MidiMessage& incoming) noexcept
{
    value = storedValueOf (incoming, 3);
}

juce::String MidiMessageParsed::getType() const
{
    return message.isNoteOnOrOff()     ? noteType
           : message.isController()    ? controllerType
           : message.isProgramChange() ? programType
           : message.isPitchWheel()    ? pitchWheelType
                                       : "";
}

// Without allBytes, controller 7 at 20 equals controller 7 at 90. Comparing sizes first keeps
// std::equal within both messages.
bool MidiMessageParsed::isEqualTo (const juce::MidiMessage& other, bool allBytes) const noexcept
{
    const auto size = message.getRawDataSize();

    if (size != other.getRawDataSize())
        return false;

    if (message.isNoteOnOrOff() && other.isNoteOnOrOff())
        return message.getChannel() == other.getChannel() && message.getNoteNumber() == other.getNoteNumber();

    return std::equal (message.getRawData(), message.getRawData() + (allBytes ? size : std::min (size, 2)),
                       other.getRawData());
}

// Not symmetric: an empty device here matches any other, but a named device does not match an
// empty one.
bool MidiMessageParsed::isEqualTo (const MidiMessageParsed& other) const noexcept
{
    return isEqualTo (other.message, false) && (device.isEmpty() || device == other.device);
}

} // namespace spinroll
