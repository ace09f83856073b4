#pragma once

#include "dsp/WaveGenProcessor.h"
#include "effects/BlockTools.h"
#include "effects/InternalEffect.h"

namespace spinroll
{

/** The base of the effects that are driven by an LFO of their own, whose wave is kept in their scene. */
class LfoEffect : public InternalEffect
{
public:
    ~LfoEffect() override;

    WaveGenProcessor& getLfo() noexcept { return lfo; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

protected:
    explicit LfoEffect (INTERNAL_PLUGIN_TYPE type);

    /** Adds an alias of one of the LFO's parameters, under that parameter's id. */
    MidiParam& addLfoAlias (WaveGenProcessor::Param which, const juce::String& shownName);

    /** Adds "Freq". It can be set in measures over this range, of which `middle` lies at mid-travel. */
    MidiParam& addRate (float shortest, float longest, float middle);

    /** Puts "Freq" on the grid of the common note lengths. */
    void syncRateToTempo (float measuresPerCycle);

    /** For an effect that scales the wave itself: the LFO's "Amp" becomes a plain factor of 1. */
    void pinAmplitude();

    /** Audio thread. The next samples of the wave, valid until the next call. */
    const juce::AudioBuffer<float>& renderLfo (int numSamples, juce::MidiBuffer& midi);

private:
    WaveGenProcessor lfo;
    WorkBuffer lfoBlock;
};

} // namespace spinroll
