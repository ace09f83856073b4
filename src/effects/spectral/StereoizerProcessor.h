#pragma once

#include "dsp/SpectrumTransform.h"
#include "effects/BlockTools.h"
#include "effects/InternalEffect.h"
#include "effects/StereoScope.h"

namespace spinroll
{

/** Widens by resynthesis: the left output is the mono sum, and the right the same with the phases of one band
    scattered. Other effects embed it.

    The output is 1.5 times as loud as the sum, and lags by three quarters of a frame. Once a block is no whole number
    of hops, it lags by a whole frame.
*/
class StereoizerProcessor : public InternalEffect
{
public:
    enum Param
    {
        mixAlias,
        width,
        minFreq,
        maxFreq,
        numParams
    };

    StereoizerProcessor();
    ~StereoizerProcessor() override;

    const juce::String getName() const override { return "Stereoizer"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    /** Keeps the two frequencies apart. */
    void parameterValueChanged (int index, float value) override;

    /** Audio thread. A block of one channel gets the left output. */
    void phaseStereoize (juce::AudioBuffer<float>& buffer);

    const StereoScope& getScope() const noexcept { return scope; }

private:
    void startCollectingHops() noexcept;
    void resynthesise() noexcept;
    void scatterPhases() noexcept;
    void overlapAdd (int channel) noexcept;

    std::vector<float> phaseOffsets;
    double wobblePhase = 0.0;

    std::optional<SpectrumTransform> transform;
    std::vector<float> window, inputFrame, frame;
    std::vector<std::complex<float>> spectrum;
    juce::AudioBuffer<float> overlap; ///< its first hop is complete
    int hop = 0, numCollected = 0;
    bool collectsHops = false;

    WorkBuffer work;
    StereoScope scope;
};

} // namespace spinroll
