#pragma once

#include "core/params/MidiParam.h"
#include "turntable/DirectMidiInput.h"
#include "turntable/HerculesT7.h"

namespace spinroll
{
class Turntable;

/** Lets a MIDI jog wheel scratch a deck: turns the timing of its messages into a speed, and gives the deck that speed's
    distance from its base speed for every sample. Unless a function says otherwise, any thread may call it.
*/
class TurntableMidiAdaptor
{
public:
    /** The numbers are stored. Any other one reads no jog. */
    enum JogMode : int
    {
        noJog = 1,
        tickJog = 2,     ///< one message per tick, mapped to "Tick Forward" and "Tick Back"
        positionJog = 3, ///< a 7-bit position, mapped to "Touch"
        herculesT7 = 4
    };

    enum class Learn
    {
        nothing,
        forward,
        back
    };

    explicit TurntableMidiAdaptor (Turntable& owner);

    /** A change of mode lets go of the deck at the next block. */
    void setJogMode (int mode) noexcept { midiTouchMode = mode; }
    int getJogMode() const noexcept { return midiTouchMode; }

    /** Maps the next controller that looks like a tick in that direction, or gives up after five seconds. */
    void startJogLearn (Learn direction) noexcept;

    /** The low-pass on the jog's speed. */
    void setUsesControlFilter (bool shouldFilter) noexcept { useControl = shouldFilter; }
    bool usesControlFilter() const noexcept { return useControl; }
    MidiParam& getFreq() noexcept { return freq; }
    MidiParam& getBandwidth() noexcept { return bandwidth; }

    /** Not the audio thread. */
    void listenToDevice (const juce::String& choice) { directInput.listenToDevice (choice); }
    juce::String getPreferredDevice() const { return directInput.getChoice(); }
    void loadSettings (juce::ValueTree deckSettings);
    void saveSettings (juce::ValueTree deckSettings);

    void prepareToPlay (double sampleRate, int blockSize);

    // Audio thread

    void addDeviceMidi (juce::MidiBuffer& midi, int numSamples) { directInput.addMessagesTo (midi, numSamples); }
    void processMidi (const juce::MidiBuffer&, int numSamples);
    std::span<const float> getSpeedOffsets() const noexcept { return speedOffsets; }

    /** An aid for trying a deck without a platter: touches it, and queues a block of a 10 Hz scratch. */
    void buildTestSignal (int numSamples);

private:
    void followModeChange (int mode);
    void processMidiLearn (const juce::MidiBuffer&);
    void finishLearn();
    void process_GenericVelocity (const juce::MidiBuffer&, int numSamples);
    int countTicks (const juce::MidiMessage&) const;
    void takeTicks (int ticks, int time);
    void process_GenericPosition (const juce::MidiBuffer&, int numSamples);
    void process_Hercules_T7 (const juce::MidiBuffer&, int numSamples);
    void rebuildControlFilter() noexcept;
    void buildFreqArray (int numSamples);
    bool isTouchMessage (const juce::MidiMessage&, bool compareAllBytes) const;

    /** A tick that the audio thread has learned; a channel of 0 says that none came. */
    struct alignas (4) LearnedTick
    {
        juce::uint8 channel, controller, value;
        bool isForward;
    };

    Turntable& deck;
    MidiParam freq { ParamSpec { "Freq", 10.0f, 50.0f, 25.0f, 25.0f, "Hz", 25.0 } };
    MidiParam bandwidth { ParamSpec { "BW", 0.0f, 100.0f, 75.0f, 25.0f, "%" } };
    std::atomic<int> midiTouchMode { tickJog };
    std::atomic<bool> useControl { true };
    std::atomic<Learn> learning { Learn::nothing };
    std::atomic<juce::uint32> learnStartMs { 0 };
    std::atomic<LearnedTick> learnedTick { LearnedTick {} };

    // The audio thread's own
    double sampleRate = 44100.0;
    int activeMode = tickJog;
    bool platterHasSpoken = false; ///< since the mode was chosen: a platter that has said nothing may not be there
    JogSpeed jog;
    SpeedLowPass controlFilter;
    std::pair<float, float> filterSettings;
    std::vector<float> speedOffsets;
    double lastEventTime = -1.0; ///< of the last tick, from the block's start
    int lastPosition = 0;
    double positionCarry = 0.0; ///< samples since the position jog's last step
    double testClockMs = 0.0;

    HerculesT7 t7;
    DirectMidiInput directInput;
    DeferredCall learnEnded { [this] { finishLearn(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntableMidiAdaptor)
};
} // namespace spinroll
