#pragma once

#include "dsp/BiquadCascade.h"
#include "dsp/FFTProcessor.h"
#include "effects/BlockTools.h"
#include "effects/InternalEffect.h"

namespace spinroll
{

/** Splits the signal into bands at equal steps of the mel scale, weights each and sums them. */
class GraphicEQProcessor : public InternalEffect
{
public:
    enum Param
    {
        mixAlias,
        q,
        firstBand
    }; ///< then one gain for each further band

    static constexpr int usualNumBands = 31;
    static constexpr int numResponsePoints = 256;

    explicit GraphicEQProcessor (int numBands);
    ~GraphicEQProcessor() override;

    const juce::String getName() const override { return "Graphic Equalizer"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    int getNumBands() const noexcept { return (int) bands.size(); }
    void setGain (int band, float decibels);

    /** Audio thread. Designs every edge in place; each block does so while "Q" moves. */
    void rebuildAllBands() noexcept;

    /** The linear magnitude of the summed bands at equal steps of the mel scale. Each rebuild of the bands renews
        it, on the audio thread, without allocating; a view reads it for display only. */
    void refreshReponseCurve() noexcept;
    std::span<const float> getResponse() const noexcept { return response; }

    /** Fed with the output. */
    FFTProcessor& getAnalyser() noexcept { return analyser; }

private:
    /** Left and right in one register. */
    using Frame = double __attribute__ ((vector_size (2 * sizeof (double))));

    struct Edge
    {
        Frame process (Frame input) noexcept;

        BiquadCascade::Section section { .b0 = 1.0 };
        Frame first {}, second {};
    };

    struct EQBand
    {
        Edge lowPass, highPass;
        juce::SmoothedValue<float> gain;
    };

    void designEdges (std::span<EQBand> designed, float edgeQ) const noexcept;
    void addBandToSum (EQBand& band, float startGain, float endGain) noexcept;

    const std::vector<double> upperEdges;
    std::vector<EQBand> bands;
    juce::SmoothedValue<float> smoothedQ;
    WorkBuffer input, sum;
    FFTProcessor analyser;
    std::array<float, numResponsePoints> response {};
};

} // namespace spinroll
