#pragma once

#include "support/Signals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace spinroll::test
{
/** What a host puts in a block's list of events. Channels count from 1, as juce::MidiMessage counts them. */
struct HostEvent
{
    enum class Kind
    {
        noteOn,
        noteOff,
        keyPressure,
        sysEx
    };

    Kind kind;
    int sampleOffset = 0;
    int channel = 1, key = 0;
    float value = 1.0f;            ///< the velocity or the pressure, from 0 to 1
    std::vector<juce::uint8> dump; ///< a System Exclusive message's bytes between its start and its end
};

/** Plays a VST3 plug-in through the format's own audio interface, as a host that is not JUCE's does: the events of a
    block go to the plug-in in one list, however many there are (JUCE's own host passes on 2,048 and drops the rest).
    Until the transport plays, no transport is given. Declare it after the TestHost that prepares the plug-in, and let
    nothing else process the plug-in while it lives. One thread.
*/
class RawVst3Processor
{
public:
    explicit RawVst3Processor (juce::AudioPluginInstance&);
    ~RawVst3Processor();

    /** False when the instance is no VST3, or its audio interface was not found. */
    bool isReady() const noexcept;

    /** Feeds one signal to both channels of the first input, in blocks of the announced size with `events` in the
        first, and returns the left output. */
    Signal render (const Signal& input, const std::vector<HostEvent>& events = {});

    /** From the next block on, a transport that plays from its start at 120 bpm in 4/4, or none. */
    void playTransport (bool shouldPlay);

private:
    struct Connection;
    std::unique_ptr<Connection> connection;

    JUCE_DECLARE_NON_COPYABLE (RawVst3Processor)
};
} // namespace spinroll::test
