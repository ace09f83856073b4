#pragma once

#include "core/MySharedData.h"
#include "support/DeferredCall.h"

namespace spinroll
{
/** Lets a deck listen to MIDI devices directly, past the host. The standalone has its own device settings. */
class DirectMidiInput
{
public:
    /** The choice before the user has made one. Its MIDI is left to the host, which would otherwise deliver every
        message a second time, and no device is opened for it; once another choice has opened devices, it opens them
        all as "all inputs" does.
    */
    static constexpr const char* defaultChoice = "all";

    DirectMidiInput();
    ~DirectMidiInput();

    /** Not the audio thread. A device's name, or anything that starts with "all"; any other text closes them all. */
    void listenToDevice (const juce::String& newChoice);
    juce::String getChoice() const;

    void prepare (double sampleRate) { collector.reset (sampleRate); }

    /** Audio thread. Adds what has arrived since the last block. */
    void addMessagesTo (juce::MidiBuffer& midi, int numSamples);

private:
    void applyChoice();

    juce::SharedResourcePointer<MySharedData> shared;
    juce::CriticalSection choiceLock;
    juce::String choice { defaultChoice };
    juce::MidiMessageCollector collector;
    std::atomic<bool> isCollecting { false };
    bool hasOpenedDevices = false; // message thread
    DeferredCall choiceChanged { [this] { applyChoice(); } };
};
} // namespace spinroll
