#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/FilterBand.h"
#include "effects/BlockTools.h"
#include "effects/InternalEffect.h"

namespace spinroll
{

/** Splits the signal into four bands, weights each and sums them. The middle crossover is the geometric mean of the
    outer two. Other effects embed it.
*/
class MultiBandEQProcessor : public InternalEffect
{
public:
    enum Param
    {
        mixAlias,
        low,
        mid,
        midHi,
        hi,
        freqLo,
        freqHi
    };

    static constexpr int numBands = 4;
    static constexpr int numResponsePoints = 256;

    MultiBandEQProcessor();
    ~MultiBandEQProcessor() override;

    const juce::String getName() const override { return "MultiBand EQ"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Audio thread, in place of a processBlock(). Overwrites the destinations with the weighted bands, from low to
        high. Bands that are given the same destination are summed there.
    */
    void split (const juce::AudioBuffer<float>& block, const std::array<WorkBuffer*, numBands>& destinations);

    /** Audio thread. Designs the crossovers where their ramps stand. */
    void rebuildFilters() noexcept;

    /** Sums the bands' linear magnitudes at equal steps of the mel scale. The block renews it when the crossovers or
        the gains move, on the audio thread, without allocating; a view reads it for display only. */
    void refreshReponseCurve() noexcept;
    std::span<const float> getResponse() const noexcept { return response; }

    /** Fed with the output. */
    FFTProcessor& getAnalyser() noexcept { return analyser; }

private:
    /** The outer bands never design the filter that they have no edge for, so it passes everything. */
    struct Band
    {
        FilterBand lowPass, highPass;
        juce::SmoothedValue<float> gain;
        float lastGainTarget = -1.0f; ///< so that the first block draws the response
    };

    /** True when the crossovers moved and the filters and their response were built again. */
    bool followCrossovers (int numSamples) noexcept;

    std::array<Band, numBands> bands;
    juce::SmoothedValue<float> lowCrossover, highCrossover;
    WorkBuffer bandSignal, sum;
    FFTProcessor analyser;
    std::array<float, numResponsePoints> response {};
};

} // namespace spinroll
