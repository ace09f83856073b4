#pragma once

#include "effects/dynamics/CompressorProcessor.h"
#include "effects/tone/MultiBandEQProcessor.h"

namespace spinroll
{

/** Splits the signal with a multi-band EQ, whose two middle bands count as one, compresses each band and sums them.

    The three "Mix" parameters are one value, the share of the compressed bands against the uncompressed ones.
*/
class MBandCompressorProcessor : public InternalEffect
{
public:
    /** After the mixes come the BandParams of the low, the middle and the high band. */
    enum Param
    {
        loMix,
        midMix,
        hiMix,
        firstBandParam
    };
    enum BandParam
    {
        threshold,
        ratio,
        attack,
        release,
        lookahead,
        gain,
        knee,
        numBandParams
    };

    /** The order of the compressors. */
    enum Band
    {
        hi,
        mid,
        lo,
        numBands
    };

    MBandCompressorProcessor();
    ~MBandCompressorProcessor() override;

    const juce::String getName() const override { return "Multiband Compressor"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void parameterValueChanged (int, float) override { reportLatency (getLongestLookahead()); }

    CompressorProcessor& getCompressor (int band) noexcept { return bands[(size_t) band].compressor; }

private:
    using Delay = juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None>;

    struct BandChain
    {
        CompressorProcessor compressor;
        WorkBuffer signal;
        Delay alignment; ///< makes up for a shorter look-ahead, so that the bands stay in step
    };

    static void delay (WorkBuffer& signal, Delay& line, int numSamples) noexcept;
    int getLongestLookahead() const noexcept;

    std::array<BandChain, numBands> bands;
    MultiBandEQProcessor splitter;
    WorkBuffer dry, wet;
    Delay dryAlignment;
    juce::SmoothedValue<float> wetShare { 1.0f };
};

} // namespace spinroll
