#pragma once

#include "effects/InternalEffect.h"
#include "modulation/ADSRMod.h"

namespace spinroll
{
class EnvGraph;

/** Starts an envelope when the input rises above a threshold, and releases it when the input falls below. The envelope
    is only shown: the audio passes unchanged.
*/
class EnvFollowerProcessor : public InternalEffect
{
public:
    enum Param
    {
        mode,
        threshold,
        attack,
        decay,
        sustain,
        release,
        attackSlope,
        releaseSlope
    };

    EnvFollowerProcessor();
    ~EnvFollowerProcessor() override;

    const juce::String getName() const override { return "Envelope Follower"; }
    juce::Component* createNativeUI() override;

    /** A new history graph, which the caller owns. */
    EnvGraph* getGraph();

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void parameterValueChanged (int, float) override { sendChangeMessageSoon(); }

    /** Any thread. 0 to 1, at the end of the last block. */
    float getEnvelopeValue() const noexcept { return envelope.getCurrentEnvelopValue(); }

    /** One value for each block: the level in decibels, and the envelope. */
    const LockFreeQueue::Ptr levelQueue { new LockFreeQueue() }, envelopeQueue { new LockFreeQueue() };

private:
    ADSRMod envelope;
    float rightLevel = 0.0f; ///< stands while blocks have no second channel
};

} // namespace spinroll
