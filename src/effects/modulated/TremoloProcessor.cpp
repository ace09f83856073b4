/*
 * Multiplies each channel by a gain made from the same channel of the LFO's wave. "Depth" is the
 * LFO's amplitude, so it sets both the size of the wave and the centre it swings about.
 * Preparation and scenes are left to the base.
 */
#include "effects/modulated/TremoloProcessor.h"

namespace spinroll
{

TremoloProcessor::TremoloProcessor() : LfoEffect (INTERNAL_PLUGIN_TYPE::tremolo)
{
    addAlias ({}, mix);
    addLfoAlias (WaveGenProcessor::amp, "Depth").setParamValue (8.0f);
    addRate (1.0f / 256.0f, 0.5f, 0.25f);
    syncRateToTempo (0.125f);
    addLfoAlias (WaveGenProcessor::warp, "Skew");

    getLfo().setBWLimited (true);
    initParams();
}

TremoloProcessor::~TremoloProcessor()
{
    stopLoadThreads();
}

void TremoloProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto& waves = renderLfo (buffer.getNumSamples(), midi);
    // At a proportion of 0.25 the wave spans -0.25 to 0.25 and the centre is 0.75, so the gain
    // runs from 0.25 to 0.5. Past 0.5, the bottom goes below 0.
    const float centre = 1.0f - param (depth).getParamValueProp();

    // Channels that have no wave pass unchanged.
    for (int channel = 0; channel < std::min (buffer.getNumChannels(), waves.getNumChannels()); ++channel)
    {
        const auto* wave = waves.getReadPointer (channel);
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] *= 0.5f * (wave[i] + centre);
    }
}

} // namespace spinroll
