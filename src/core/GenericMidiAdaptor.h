#pragma once

#include "core/MySharedData.h"
#include "core/params/MidiParam.h"

namespace spinroll
{

/** Shows the colours and states of parameters on the pads of a Launchpad. Entry i of the list lights LED i.

    The owner keeps the parameters and the collector alive while they are linked, and starts the timer if it wants
    regular refreshes. Message thread, except for processMidiOutputs().
*/
class GenericMidiAdaptor : public juce::ChangeBroadcaster,
                           public juce::Timer
{
public:
    enum class DeviceType
    {
        unsupported,
        generic,
        launchpadMk2,
        launchpadPro,
        launchpadX,
        launchpadProMk3,
        launchpadMini
    };

    static DeviceType isValidDeviceType (const juce::String& deviceName);

    void setDeviceType (DeviceType type) noexcept { deviceType = type; }
    void linkParams (const juce::Array<MidiParam*>& parameters) { params = parameters; }
    void linkMidiOut (juce::MidiMessageCollector* collector);

    void refreshFull() { sendAllPads (true); }
    void initLaunchPadPro() { refreshFull(); }
    void refreshPads() { sendAllPads (false); }

    /** Lights one of the 64 pads, counted row by row from the top, in green. */
    void refreshPadColor (int pad);

    /** Audio thread. Replaces the buffer's content with the queued messages, except for a generic device. */
    void processMidiOutputs (juce::MidiBuffer& out, int numSamples);

    /** The adaptor only sends. */
    bool handleMidi (const juce::MidiMessage&) const noexcept { return false; }

    void timerCallback() override { refreshPads(); }

private:
    using Bytes = std::vector<juce::uint8>;

    juce::Colour getPlainColour (int entry) const;
    juce::Colour getPadColour (int entry) const;
    void appendGrid (Bytes& message, const Bytes& ledPrefix, int firstTopRowLed) const;
    void sendAllPads (bool full);
    void send (const Bytes& payload);

    juce::SharedResourcePointer<MySharedData> shared;
    std::atomic<DeviceType> deviceType { DeviceType::generic };
    std::atomic<juce::MidiMessageCollector*> midiOut { nullptr };
    juce::Array<MidiParam*> params;
};

} // namespace spinroll
