#pragma once

#include "core/InternalPlugin.h"
#include "effects/time/ProbabilitySequencer.h"
#include "modulation/ADSRMod.h"

namespace spinroll
{

/** Rolls each sixteenth of the transport: a hit restarts an envelope and a miss releases it. The envelope moves a
    volume fader, so the gate peaks at +6 dB, sustains at -12 dB and closes to -80 dB.
*/
class GaterProcessor final : public InternalPlugin
{
public:
    enum Param
    {
        attack,
        release
    }; // the order is stored: append only

    GaterProcessor();
    ~GaterProcessor() override;

    const juce::String getName() const override { return "Chance Gate"; }
    juce::Component* createNativeUI() override;

    ProbabilitySequencer& getSequencer() noexcept { return sequencer; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override { sequencer.loadScene (scene); }
    void saveScene (juce::ValueTree scene) override { sequencer.saveScene (scene); }

private:
    void followTransport() noexcept;

    AudioNode gateStrip;
    ProbabilitySequencer sequencer;
    ADSRMod envelope;
    int previousStep = 0;
};

} // namespace spinroll
