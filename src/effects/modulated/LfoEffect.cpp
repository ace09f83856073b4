#include "effects/modulated/LfoEffect.h"

namespace spinroll
{

LfoEffect::LfoEffect (INTERNAL_PLUGIN_TYPE type) : InternalPlugin (type) {}

LfoEffect::~LfoEffect()
{
    stopLoadThreads();
}

MidiParam& LfoEffect::addLfoAlias (WaveGenProcessor::Param which, const juce::String& shownName)
{
    auto& alias = addAlias ({}, lfo.param (which));
    alias.setName (shownName);
    return alias;
}

MidiParam& LfoEffect::addRate (float shortest, float longest, float middle)
{
    MidiParam::Range measures (shortest, longest);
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
    amplitude.setMaxRange (0.0f, 1.0f);
    amplitude.setUnits ({});
    amplitude.setParamValue (1.0f);
}

void LfoEffect::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);
    lfo.setPlayHead (getPlayHeadForMembers());
}

void LfoEffect::prepareToPlay_internal (double sampleRate, int blockSize)
{
    lfo.prepareToPlay (sampleRate, blockSize);
    lfoBlock.reserveForBlocks (blockSize);
}

const juce::AudioBuffer<float>& LfoEffect::renderLfo (int numSamples, juce::MidiBuffer& midi)
{
    auto& wave = lfoBlock.getSilence (numSamples);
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
