#pragma once

#include "effects/modulated/LfoEffect.h"
#include "effects/modulated/ScopeDecimator.h"
#include "effects/modulated/SweptDelay.h"

namespace spinroll
{

/** Half the input plus half of it delayed by 2000 samples and a swept part, with a stereo spread, and with feedback
    that comes back a sixteenth later.
*/
class FlangerProcessor final : public LfoEffect
{
public:
    enum Param { dryWet, depth, feedback, freq, warp, phase, tone, spread }; // the order is stored: append only

    FlangerProcessor();
    ~FlangerProcessor() override;

    const juce::String getName() const override { return "Flanger"; }
    juce::Component* createNativeUI() override;

    /** Every tenth sample of the wet signal, for one reader. */
    LockFreeQueue::Ptr getLeftScopeQueue() const { return leftScope; }
    LockFreeQueue::Ptr getRightScopeQueue() const { return rightScope; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;

private:
    static constexpr double fixedDelaySamples = 2000.0;
    static constexpr int samplesPerScopeValue = 10;

    void flange (juce::AudioBuffer<float>& block, const float* wave);
    int getSixteenthLength() const noexcept;

    SweptDelay delayLine { fixedDelaySamples };
    ElasticBuffer feedbackRing;
    int feedbackPosition = 0;
    float previousFeedbackGain = 0.0f;

    const LockFreeQueue::Ptr leftScope { new LockFreeQueue() }, rightScope { new LockFreeQueue() };
    ScopeDecimator scopeDecimator { samplesPerScopeValue };
};

} // namespace spinroll
