#pragma once

#include "modulation/AutoMod.h"
#include "support/DeferredCall.h"
#include "support/DeferredListener.h"

#include <array>

namespace spinroll
{
/** An attack-decay-sustain-release envelope.

    In a processor's list, the input level triggers and releases it. As a plain member of a player or an effect it is
    driven directly, through the functions from setSampleRate() on; any thread may call those, and none allocates. It
    sends a change message when its settings change.
*/
class ADSRMod : public AutoMod,
                private juce::ChangeListener
{
public:
    enum class EnvPhase
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    ADSRMod();

    void processAutomation (const ModState::Ptr& state) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    std::unique_ptr<juce::Component> getEditor() override;

    MidiParam& getAttackParam() noexcept { return attack; }
    MidiParam& getDecayParam() noexcept { return decay; }
    MidiParam& getSustainParam() noexcept { return sustain; }
    MidiParam& getReleaseParam() noexcept { return release; }
    MidiParam& getAttackSlopeParam() noexcept { return attackSlope; }
    MidiParam& getDecaySlopeParam() noexcept { return decaySlope; }
    MidiParam& getReleaseSlopeParam() noexcept { return releaseSlope; }

    /** The linear input level above which the modulator starts and below which it is released. */
    float getTriggerLevel() const noexcept { return triggerLevel; }
    void setTriggerLevel (float level) noexcept { triggerLevel = level; }
    float getLastInputLevel() const noexcept { return lastInputLevel; }

    /** Without its decay, the envelope goes from the end of the attack straight to the sustain level. */
    bool isDecayEnabled() const noexcept { return decayEnabled; }
    void setDecayEnabled (bool shouldDecay);

    // These hold until the parameter that they stand in for next changes. Times are in milliseconds.
    void setAttack (float milliseconds) noexcept;
    void setDecay (float milliseconds) noexcept;
    void setSustain (float level) noexcept;
    void setRelease (float milliseconds) noexcept;

    /** Rates below 1 are ignored. */
    void setSampleRate (int newSampleRate) noexcept;

    /** Starts the attack, from 0 or else from the present level. */
    void startPlaying (bool fromZero) noexcept;

    /** Starts the release unless it is under way, or else stops at once. */
    void stopPlaying (bool withRelease) noexcept;

    /** Stops at once and sends a change message. */
    void reset();

    /** Advances by this many samples and returns the level, 0 to 1. */
    float getValueAfter (int numSamples) noexcept;

    /** The levels of the next samples, one by one: much cheaper than a call for each. */
    void getNextValues (std::span<float> levels) noexcept;

    /** Multiplies the first two channels by the advancing envelope. An idle envelope clears the buffer. */
    void applyToBlock (juce::AudioBuffer<float>& buffer) noexcept;

    EnvPhase getPhase() const noexcept { return static_cast<EnvPhase> (getDisplayState().phase); }
    bool isPlaying() const noexcept { return getPhase() != EnvPhase::idle; }
    bool isInRelease() const noexcept { return getPhase() == EnvPhase::release; }
    float getCurrentEnvelopValue() const noexcept { return getDisplayState().value; }

    /** The level at a time into a phase, with the present settings. */
    float getEnvelopeAtTime (EnvPhase phase, float milliseconds) noexcept;

private:
    /** The settings as they stand for one block. */
    struct Shape;

    /** A number that follows a parameter, and that can be set by hand until the parameter next changes. */
    class Setting
    {
    public:
        void set (float newValue) noexcept { value = newValue; }
        float get() const noexcept { return value; }
        float follow (float fromParameter) noexcept;

    private:
        std::atomic<float> value { 1000.0f };
        std::atomic<float> lastFromParameter { -1.0f };
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }
    std::array<MidiParam*, 9> getSavedParams() noexcept;
    Shape getShape() noexcept;
    float followTime (Setting& setting, const MidiParam& param) noexcept;
    float followSustain() noexcept;
    void followInputLevel (ModState& state) const noexcept;
    float advanceVoice (const Shape& shape, double milliseconds) noexcept;

    MidiParam attack;
    MidiParam decay;
    MidiParam sustain;
    MidiParam release;
    MidiParam attackSlope;
    MidiParam decaySlope;
    MidiParam releaseSlope;

    Setting attackMs;
    Setting decayMs;
    Setting sustainLevel;
    Setting releaseMs;

    std::atomic<float> triggerLevel { 0.5f };
    std::atomic<float> lastInputLevel { 0.0f };
    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<bool> decayEnabled { true };

    /** The running state of direct use. A pad may start it on the message thread while the audio thread runs it. */
    ModState voice;
    juce::SpinLock voiceLock;

    DeferredListener paramListener { *this };
    DeferredCall changeMessage { [this] { sendChangeMessage(); } };
};
} // namespace spinroll
