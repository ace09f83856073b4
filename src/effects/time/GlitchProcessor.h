#pragma once

#include "effects/BlockTools.h"
#include "effects/time/FilteringEffect.h"
#include "effects/time/ProbabilitySequencer.h"
#include "effects/time/RecordingRing.h"
#include "modulation/ADSRMod.h"

namespace spinroll
{

/** A beat repeater driven by chance. While the transport plays it records two measures, and a step that fires loops
    what was recorded at that step one measure before, through a band-pass and an envelope, beside the input.

    The steps follow the recording, which starts with the transport, and not the host's bars. Modulator 0 sweeps the
    filter.
*/
class GlitchProcessor final : public FilteringEffect
{
public:
    /** The order is stored: append only. */
    enum Param
    {
        enabledAlias,
        dry,
        wet,
        length,
        repeats,
        decay,
        pan,
        reverseChance,
        pitchChance,
        pitchShift,
        pitchRamp,
        filterEnabled,
        filterMix,
        filterFreq,
        filterRes,
        filterGain,
        lfoFreq,
        lfoAmount,
        lfoSkew,
        lfoPhase,
        envelopeAttack,
        envelopeDecay,
        envelopeSustain,
        envelopeRelease
    };

    GlitchProcessor();
    ~GlitchProcessor() override;

    const juce::String getName() const override { return "Glitch Machine"; }
    juce::Component* createNativeUI() override;
    double getTailLengthSeconds() const override;

    AudioNode& getDryStrip() noexcept { return dryStrip; }
    AudioNode& getWetStrip() noexcept { return wetStrip; }
    AutoFilterProcessor& getFilter() noexcept { return glitchFilter; }
    ADSRMod& getEnvelope() noexcept { return envelope; }
    ProbabilitySequencer& getSequencer() noexcept { return sequencer; }

    // Any thread

    const RecordingRing& getCaptureRing() const noexcept { return captureRing; }

    /** Indices in the ring. The end lies before the start when the loop wraps. */
    int getLoopStart() const noexcept { return loopStart; }
    int getLoopEnd() const noexcept;

    /** How far through its measure the read position is, 0 to 1. */
    float getPlayPosPercent() const noexcept;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

private:
    void addRepeatParams();
    void addEnvelopeParams();
    void imposeRanges();

    void capture (const juce::AudioBuffer<float>& block, int measureLength);
    void checkBoundaryTrigger (int measureLength) noexcept;
    void startRepeat (int start) noexcept;
    void startPass (float passRate) noexcept;
    void renderRepeat() noexcept;

    AutoFilterProcessor glitchFilter;
    ADSRMod envelope;
    AudioNode dryStrip, wetStrip;
    ProbabilitySequencer sequencer;
    juce::Random glitchRandom;

    RecordingRing captureRing;
    WorkBuffer repeatBuffer;
    int captureWritePosition = 0;
    int lastSixteenth = 0;

    // Counted from the loop's start, so that the ring's end is no special case.
    double positionInLoop = 0.0;
    std::atomic<int> loopStart { 0 }, loopLength { 0 };
    std::atomic<int> readPosition { 0 }; ///< in the ring, as of the last block

    int repeatCount = 0;
    float rate = 1.0f; ///< negative backwards
    float direction = 1.0f;
};

} // namespace spinroll
