#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/FilterBand.h"
#include "effects/InternalEffect.h"
#include "modulation/AutoMod.h"

namespace spinroll
{
class FilterGraph;

/** One resonant filter, up to eight sections deep, whose cut-off a fixed LFO sweeps. Other effects embed it.

    It sends a change message after a load and after each refresh of its response.
*/
class AutoFilterProcessor : public InternalEffect
{
public:
    enum Param
    {
        enabledAlias,
        mixAlias,
        freq,
        res,
        gain,
        lfoFreq,
        lfoAmp,
        lfoWarp,
        lfoPhase,
        numParams
    };

    AutoFilterProcessor();
    ~AutoFilterProcessor() override;

    const juce::String getName() const override { return "AutoFilter"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** A new graph of the response, which the caller owns. */
    FilterGraph* createFilterGraph();

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    /** Any thread but the audio thread. A number that is no type gives a low-pass. */
    void setFilterType (FilterType type);
    FilterType getFilterType() const noexcept { return filter.getFilterType(); }

    /** Any thread but the audio thread. Up to 8; with no section the audio passes unfiltered. */
    void setFilterOrder (int sections);
    int getFilterOrder() const noexcept { return order; }

    /** Fits the range of "Res" to the type and the order, and designs the filter. */
    void rebuildFilter();

    /** Any thread. Designs the filter for where its ramps stand. */
    void moveFilter();

    /** Any thread. Sends the ramps towards the parameters. */
    void updateFilterParams() noexcept;

    void setLFOEnabled (bool shouldRun);

    /** The fixed LFO, a WaveGenMod. Null only after a scene without modulators. */
    ModPtr getLFOAutomator() const { return getMod (0); }

    /** Fed with the output. */
    FFTProcessor& getAnalyser() noexcept { return analyser; }

    /** Message thread. Does nothing unless the design or the number of points has changed. */
    void refreshResponseCurve (int points);

    /** Message thread. x is the point's index on the mel scale, and y the attenuation in decibels. */
    const juce::Path& getFreqResponse();

private:
    void addLfo();

    FilterBand filter;
    std::atomic<int> order { 1 };
    FFTProcessor analyser;
};

} // namespace spinroll
