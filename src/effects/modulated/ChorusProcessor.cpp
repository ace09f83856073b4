/*
 * Each block renders the LFO, sweeps the delay line with the first channel of the wave and mixes
 * the delayed copy onto the input. The constructor adds the parameters in the order of Param,
 * whose values serve as their indices. The line has to be prepared before audio runs.
 */
#include "effects/modulated/ChorusProcessor.h"

namespace spinroll
{
namespace
{
constexpr double lineSeconds = 1.0;
constexpr float shareOfEachPath = 0.7f;
} // namespace

ChorusProcessor::ChorusProcessor() : LfoEffect (INTERNAL_PLUGIN_TYPE::chorus)
{
    addAlias ({}, mix);
    addRate (0.125f, 2.0f, 0.5f);
    syncRateToTempo (0.25f);
    addParam ({ .id = "Delay", .start = 10.0f, .end = 40.0f, .value = 25.0f, .units = "ms" });
    addLfoAlias (WaveGenProcessor::amp, "Depth").setParamValue (50.0f);
    addParam ("Stereo").makeSwitch();

    getLfo().getWaveGenerator()->setStereo (true);
    getLfo().getWaveGenerator()->triggerRefresh();
    initParams();
}

ChorusProcessor::~ChorusProcessor()
{
    stopLoadThreads();
}

void ChorusProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    LfoEffect::prepareToPlay_internal (sampleRate, blockSize);
    delayLine.prepare (static_cast<int> (lineSeconds * sampleRate), blockSize);
}

void ChorusProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! enabled.isOn())
        return;

    // At 48 kHz, a Delay of 25 ms and a proportion of 0.5 give 600 samples, so a wave value L sets
    // a delay of 600 x (1 - L).
    const float halfDepth = param (depth).getParamValueProp() * valueOf (delay) * getWorkingSampleRate() / 1000.0f;
    const auto* wave = renderLfo (buffer.getNumSamples(), midi).getReadPointer (0);
    const auto& wet = delayLine.process (buffer, wave, halfDepth);

    // The line has already taken the input at full level; scaled first, the copy would end at
    // 0.49.
    buffer.applyGain (shareOfEachPath);
    addBlock (buffer, wet, shareOfEachPath);
}

void ChorusProcessor::parameterValueChanged (int index, float)
{
    if (index == stereo)
        getLfo().getWaveGenerator()->setStereo (param (stereo).isOn());
}

void ChorusProcessor::loadScene (juce::ValueTree scene)
{
    LfoEffect::loadScene (scene);
    // "Depth" is the LFO's own amp, so its units and range are set again once the LFO has loaded.
    param (depth).setUnits ("%");
    param (depth).setMaxRange (0.0f, 100.0f);
}

} // namespace spinroll
