#pragma once

#include "effects/ElasticBuffer.h"
#include "effects/StereoScope.h"
#include "effects/modulated/LfoEffect.h"
#include "effects/modulated/SweptDelay.h"

namespace spinroll
{

/** Half the input plus half of it delayed by 2000 samples and a swept part, with a stereo spread, and with feedback
    that comes back a sixteenth later.
*/
class FlangerProcessor final : public LfoEffect
{
public:
    enum Param
    {
        dryWet,
        depth,
        feedback,
        freq,
        warp,
        phase,
        tone,
        spread
    }; // the order is stored: append only

    FlangerProcessor();
    ~FlangerProcessor() override;

    const juce::String getName() const override { return "Flanger"; }
    juce::Component* createNativeUI() override;

    /** Fed with the wet signal. */
    const StereoScope& getScope() const noexcept { return scope; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;

private:
    static constexpr double fixedDelaySamples = 2000.0;

    void flange (juce::AudioBuffer<float>& block, const float* wave);
    int getSixteenthLength() const noexcept;

    SweptDelay delayLine { fixedDelaySamples };
    ElasticBuffer feedbackRing;
    int feedbackPosition = 0;
    float previousFeedbackGain = 0.0f;

    StereoScope scope;
};

} // namespace spinroll
