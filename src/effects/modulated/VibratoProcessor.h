#pragma once

#include "effects/modulated/LfoEffect.h"
#include "effects/modulated/SweptDelay.h"

namespace spinroll
{

/** The input at a delay that sweeps from 0 to twice "Delay" x "Depth". Does nothing while switched off. */
class VibratoProcessor final : public LfoEffect
{
public:
    enum Param
    {
        dryWet,
        delay,
        depth,
        freq,
        skew
    }; // the order is stored: append only

    VibratoProcessor();
    ~VibratoProcessor() override;

    const juce::String getName() const override { return "Vibrato"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;

private:
    SweptDelay delayLine;
};

} // namespace spinroll
