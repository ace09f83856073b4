#pragma once

#include "effects/BlockTools.h"
#include "effects/time/FilteringEffect.h"
#include "effects/time/PreDelay.h"

namespace spinroll
{

/** Adds half of an algorithmic reverberation, filtered and delayed, to the input, and applies its own "Mix".

    The engine stays at its 44100 Hz setting, so the room is shorter at higher rates. Modulator 0 sweeps the filter.
*/
class ReverbProcessor final : public FilteringEffect
{
public:
    /** The order is stored: append only. */
    enum Param
    {
        dryWet,
        preDelay,
        size,
        damping,
        width,
        freeze,
        filterEnabled,
        filterMix,
        filterFreq,
        filterRes,
        filterGain,
        lfoFreq,
        lfoAmount,
        lfoSkew,
        lfoPhase
    };

    ReverbProcessor();
    ~ReverbProcessor() override;

    const juce::String getName() const override { return "Reverb"; }
    juce::Component* createNativeUI() override;

    AutoFilterProcessor& getFilter() noexcept { return filter; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override { filter.loadFromTree (scene); }
    void saveScene (juce::ValueTree scene) override { filter.saveToTree (scene); }

private:
    void addFilter();
    void updateEngine() noexcept;

    juce::Reverb reverbEngine;
    AutoFilterProcessor filter;
    WorkBuffer wetBuffer;
    PreDelay preDelayLine;
};

} // namespace spinroll
