#pragma once

#include "effects/dynamics/CompressorProcessor.h"
#include "effects/tone/GraphicEQProcessor.h"

namespace spinroll
{

/** The saturator: a graphic EQ, then a soft clipper and an 8 kHz low-pass that each have a switch. It starts switched
    off. Its compressor is shown and saved, but never touches the audio.
*/
class ZesticoProcessor : public InternalEffect
{
public:
    enum Param
    {
        enabledAlias,
        mixAlias,
        useLimiter,
        q,
        filterMix,
        firstBand
    }; ///< then the EQ's further gains

    ZesticoProcessor();
    ~ZesticoProcessor() override;

    const juce::String getName() const override { return "Zestico"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    GraphicEQProcessor& getEq() noexcept { return eq; }
    CompressorProcessor& getCompressor() noexcept { return compressor; }

private:
    GraphicEQProcessor eq { GraphicEQProcessor::usualNumBands };
    CompressorProcessor compressor;
    BiquadCascade lowPass;
    WorkBuffer work;
};

} // namespace spinroll
