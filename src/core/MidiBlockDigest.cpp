#include "core/MidiBlockDigest.h"

#include "core/params/MidiMessageParsed.h"
#include "support/MidiCopy.h"

#include <cstring>

namespace spinroll
{
namespace
{
constexpr int channelMessageSize = 3;
constexpr juce::uint8 noteOff = 0x80, noteOn = 0x90, polyTouch = 0xa0, controller = 0xb0, pitchWheel = 0xe0;
constexpr juce::uint8 allNotesOff = 123;

/** A touch of a key, a note that starts, a controller or the pitch wheel: what an activity level shows. */
bool isShown (juce::uint8 kind, const juce::uint8* bytes) noexcept
{
    return kind == polyTouch || (kind == noteOn && bytes[2] != 0) || kind == controller || kind == pitchWheel;
}

float shownValueOf (const juce::uint8* bytes) noexcept
{
    const juce::MidiMessage message (bytes, channelMessageSize);
    return message.isAftertouch() ? (float) message.getAfterTouchValue() / 127.0f
                                  : MidiMessageParsed::normalisedValueOf (message);
}

bool holdsSameBytes (const juce::MidiBuffer& a, const juce::MidiBuffer& b) noexcept
{
    return a.data.size() == b.data.size()
           && (a.data.isEmpty() || std::memcmp (a.data.begin(), b.data.begin(), (size_t) a.data.size()) == 0);
}
} // namespace

void MidiBlockDigest::Summary::summarise (const juce::MidiBuffer& midi) noexcept
{
    touched = {};
    held = {};
    isEmpty = midi.isEmpty();
    const juce::uint8* lastShown = nullptr;

    // What a keyboard state does with each event: a note-on with a velocity holds its key, a note-off (or a note-on
    // without one) lets it go, and all notes off lets go every key of the channel. Keys beyond 127 are ignored.
    forEachMidiEvent (midi,
                      [&] (const juce::uint8* bytes, int numBytes, int)
                      {
                          if (numBytes != channelMessageSize)
                              return;

                          const auto kind = (juce::uint8) (bytes[0] & 0xf0);
                          const auto channel = bytes[0] & 0x0f;

                          if (isShown (kind, bytes))
                              lastShown = bytes;

                          if (kind == controller && bytes[1] == allNotesOff)
                          {
                              touched[(size_t) channel].set();
                              held[(size_t) channel].reset();
                          }
                          else if ((kind == noteOn || kind == noteOff) && bytes[1] < numKeys)
                          {
                              const auto starts = kind == noteOn && bytes[2] != 0;
                              touched[(size_t) channel].set (bytes[1]);
                              held[(size_t) channel].set (bytes[1], starts);

                              if (starts)
                                  velocity[(size_t) channel][bytes[1]] = bytes[2];
                          }
                      });

    shownValue = lastShown != nullptr ? std::optional (shownValueOf (lastShown)) : std::nullopt;
}

void MidiBlockDigest::prepare()
{
    summarised.ensureSize (reservedMidiBytes);
    holdsSummary = false;
}

const MidiBlockDigest::Summary& MidiBlockDigest::summaryOf (const juce::MidiBuffer& midi) noexcept
{
    if (holdsSummary && holdsSameBytes (midi, summarised))
        return summary;

    summary.summarise (midi);

    // A block beyond the room that was set aside is summarised each time, rather than have the audio thread allocate.
    holdsSummary = (size_t) midi.data.size() <= reservedMidiBytes;

    if (holdsSummary)
        copyMidi (midi, summarised);

    return summary;
}

} // namespace spinroll
