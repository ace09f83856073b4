/*
 * Declares an overdrive that embeds a four-band EQ and a compressor and adds its own saturator and
 * harmonic shapers. Some of its parameters are aliases of those two members, so a change through
 * either side concerns both.
 */
#pragma once

#include "effects/dynamics/CompressorProcessor.h"
#include "effects/tone/ChebyshevWaveShaper.h"
#include "effects/tone/MultiBandEQProcessor.h"

namespace spinroll
{

/** Drives the signal into a soft saturator and four harmonic shapers, then through an EQ and a compressor.
    It starts switched off.
*/
class OverdriveProcessor : public InternalEffect
{
public:
    // distB to distE must stay adjacent and in this order, since they size the array of harmonics
    // and are walked by index. The same goes for low to hi, which follow the EQ's own bands.
    enum Param
    {
        enabledAlias,
        mixAlias,
        preGain,
        fatten,
        distB,
        distC,
        distD,
        distE,
        low,
        mid,
        midHi,
        hi,
        threshold,
        ratio,
        postGain
    };

    OverdriveProcessor();
    ~OverdriveProcessor() override;

    const juce::String getName() const override { return "Overdrive 5"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    // Both accessors give out the embedded processors themselves, not copies, and are valid only
    // as long as this object.
    CompressorProcessor& getCompressor() noexcept { return compressor; }
    MultiBandEQProcessor& getEq() noexcept { return eq; }

    /** Every tenth sample of the output, in mono. */
    const LockFreeQueue::Ptr scopeQueue { new LockFreeQueue() };

private:
    // A shaper with the smoothed amount at which its output is mixed in.
    struct Harmonic
    {
        ChebyshevWaveShaper shaper;
        juce::SmoothedValue<float> amount;
    };

    void setUpCompressor();
    void applyFatten() noexcept;
    void addHarmonics();
    void feedScope() noexcept;

    // One entry for each parameter from distB to distE: 7 - 4 + 1 = 4.
    std::array<Harmonic, distE - distB + 1> harmonics;
    juce::SmoothedValue<float> fattenAmount;
    BiquadCascade dcBlocker;
    CompressorProcessor compressor;
    MultiBandEQProcessor eq;
    WorkBuffer work, shaped, harmonicSum;
    // Counted from the start of the coming block, so the spacing of ten samples holds across block
    // borders.
    int nextScopeSample = 0;
};

} // namespace spinroll
