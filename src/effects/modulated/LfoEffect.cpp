/*
 * Owns the LFO, offers its parameters as aliases of the effect and renders its wave for the
 * derived classes. Their constructors call the add methods in the order of their own enum.
 * prepareToPlay_internal has to run before renderLfo, whose block it sizes, so an override must
 * call it.
 */
#include "effects/modulated/LfoEffect.h"

namespace spinroll
{

LfoEffect::LfoEffect (INTERNAL_PLUGIN_TYPE type) : InternalEffect (type)
{
    embed ({ &lfo });
}

LfoEffect::~LfoEffect()
{
    stopLoadThreads();
}

MidiParam& LfoEffect::addLfoAlias (WaveGenProcessor::Param which, const juce::String& shownName)
{
    return addNamedAlias ({}, lfo.param (which), shownName);
}

MidiParam& LfoEffect::addRate (float shortest, float longest, float middle)
{
    MidiParam::Range measures (shortest, longest);
    // Over 0.125 to 2 with a middle of 0.5, half the travel gives 0.5 instead of 1.0625.
    measures.setSkewForCentre (middle);

    auto& rate = addLfoAlias (WaveGenProcessor::freq, "Freq");
    rate.setQProps (QuantizeType::beat, measures);
    return rate;
}

void LfoEffect::syncRateToTempo (float measuresPerCycle)
{
    auto& rate = lfo.param (WaveGenProcessor::freq);
    rate.setBeatQuant (BeatQuantizations::common);
    rate.setParamValue (measuresPerCycle);
}

void LfoEffect::pinAmplitude()
{
    auto& amplitude = lfo.param (WaveGenProcessor::amp);
    // The range goes first: on a scale of 0 to 100, a value of 1 would be a hundredth of the full
    // amplitude.
    amplitude.setMaxRange (0.0f, 1.0f);
    amplitude.setUnits ({});
    amplitude.setParamValue (1.0f);
}

void LfoEffect::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
    lfoBlock.prepare (blockSize);
}

const juce::AudioBuffer<float>& LfoEffect::renderLfo (int numSamples, juce::MidiBuffer& midi)
{
    auto& wave = lfoBlock.makeSilent (numSamples);
    lfo.processBlock (wave, midi);
    return wave;
}

void LfoEffect::loadScene (juce::ValueTree scene)
{
    lfo.loadScene (scene);
}

void LfoEffect::saveScene (juce::ValueTree scene)
{
    lfo.saveScene (scene);
}

} // namespace spinroll
