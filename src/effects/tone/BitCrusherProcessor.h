/*
 * Declares an effect that owns an auto-filter for its noise, a stereoizer, two work buffers, a
 * random source and a scope. Preparation, block processing and scene handling override the hooks
 * of InternalEffect, while the crushing, the noise and the spread are private steps that work on
 * these members.
 */
#pragma once

#include "effects/spectral/StereoizerProcessor.h"
#include "effects/tone/AutoFilterProcessor.h"

namespace spinroll
{

/** Reduces the word length and the sample rate, adds noise through a swept filter, and narrows or widens the image. */
class BitCrusherProcessor : public InternalEffect
{
public:
    // The values count up from 0, so noise is 2 and lfoPhase is 15. An entry put in the middle
    // shifts the number of each later one.
    enum Param
    {
        enabledAlias,
        mixAlias,
        noise,
        bits,
        rateReduction,
        noiseMode,
        spread,
        filterEnabled,
        filterMix,
        filterFreq,
        filterRes,
        filterGain,
        lfoFreq,
        lfoAmp,
        lfoWarp,
        lfoPhase
    };

    BitCrusherProcessor();
    ~BitCrusherProcessor() override;

    const juce::String getName() const override { return "BitCrusher"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    // Hands out the member itself, so changes made through it act on this effect, and the
    // reference ends with the processor.
    AutoFilterProcessor& getNoiseFilter() noexcept { return noiseFilter; }
    const StereoScope& getScope() const noexcept { return scope; }

private:
    void addFilterParams();
    ModPtr routeLfo();
    void crush() noexcept;
    void generateNoise() noexcept;
    void applySpread (juce::MidiBuffer& midi);

    AutoFilterProcessor noiseFilter;
    StereoizerProcessor widener;
    WorkBuffer work, noiseBuffer;
    juce::Random random;
    StereoScope scope;
};

} // namespace spinroll
