#pragma once

#include "effects/modulated/LfoEffect.h"
#include "effects/modulated/SweptDelay.h"

namespace spinroll
{

/** The input plus a copy whose delay swings around "Delay" x "Depth", both at 0.7. Does nothing while switched off. */
class ChorusProcessor final : public LfoEffect
{
public:
    enum Param
    {
        dryWet,
        freq,
        delay,
        depth,
        stereo
    }; // the order is stored: append only

    ChorusProcessor();
    ~ChorusProcessor() override;

    const juce::String getName() const override { return "Chorus"; }
    juce::Component* createNativeUI() override;

    /** For its length and its present delay. */
    const SweptDelay& getDelayLine() const noexcept { return delayLine; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void parameterValueChanged (int index, float) override;
    void loadScene (juce::ValueTree scene) override;

private:
    SweptDelay delayLine;
};

} // namespace spinroll
