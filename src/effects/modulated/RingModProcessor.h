#pragma once

#include "effects/modulated/ChorusProcessor.h"
#include "effects/modulated/FlangerProcessor.h"
#include "effects/spectral/StereoizerProcessor.h"

namespace spinroll
{

/** Twice the product of the input and a carrier. A stereoiser can widen the carrier, and a flanger and a chorus can
    follow the product; all three start switched off.
*/
class RingModProcessor final : public InternalEffect
{
public:
    /** The order is stored: append only. */
    enum Param
    {
        enabledAlias,
        dryWet,
        freq,
        skew,
        phase,
        tone,
        toneDepth,
        flangerEnable,
        flangerMix,
        flangerFreq,
        flangerFeedback,
        chorusEnable,
        chorusMix,
        chorusFreq,
        chorusDepth,
        stereoEnable,
        stereoMix,
        stereoWidth,
        stereoMin,
        stereoMax
    };

    RingModProcessor();
    ~RingModProcessor() override;

    const juce::String getName() const override { return "RingMod"; }
    juce::Component* createNativeUI() override;

    WaveGenProcessor& getCarrier() noexcept { return carrier; }
    FlangerProcessor& getFlanger() noexcept { return flanger; }
    ChorusProcessor& getChorus() noexcept { return chorus; }

    /** Every sixteenth sample of the left carrier plus the left output, for one reader. */
    LockFreeQueue::Ptr getScopeQueue() const { return scopeQueue; }

    bool isLoading() const override;
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

private:
    static constexpr int scopeQueueSize = 512;
    static constexpr int samplesPerScopeValue = 16;

    void addCarrierParams();
    void addMemberParams();
    void setUpMembers();

    WaveGenProcessor carrier;
    StereoizerProcessor stereoiser;
    FlangerProcessor flanger;
    ChorusProcessor chorus;
    WorkBuffer carrierBuffer, workBuffer;

    const LockFreeQueue::Ptr scopeQueue { new LockFreeQueue (scopeQueueSize) };
    ScopeDecimator scopeDecimator { samplesPerScopeValue };
};

} // namespace spinroll
