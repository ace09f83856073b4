/*
 * Replaces the input with a copy whose delay follows the LFO, so the pitch bends while the delay
 * changes. "Depth" is a parameter of its own here, so the LFO's amplitude is pinned to 1, both at
 * construction and after a scene has loaded.
 */
#include "effects/modulated/VibratoProcessor.h"

namespace spinroll
{
namespace
{
// The longest sweep, twice 40 ms, needs 80 ms of this.
constexpr double lineSeconds = 2.0;
}

VibratoProcessor::VibratoProcessor() : LfoEffect (INTERNAL_PLUGIN_TYPE::vibrato)
{
    addAlias ({}, mix);
    addParam ({ .id = "Delay", .start = 10.0f, .end = 40.0f, .value = 25.0f, .units = "ms" });
    addParam ({ .id = "Depth", .end = 100.0f, .value = 50.0f, .units = "%" });
    addRate (1.0f / 64.0f, 2.0f, 0.25f);
    syncRateToTempo (0.25f);
    addLfoAlias (WaveGenProcessor::warp, "Skew");

    pinAmplitude();
    getLfo().setBWLimited (false);
    initParams();
}

VibratoProcessor::~VibratoProcessor()
{
    stopLoadThreads();
}

void VibratoProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    LfoEffect::prepareToPlay_internal (sampleRate, blockSize);
    delayLine.prepare (static_cast<int> (lineSeconds * sampleRate), blockSize);
}

void VibratoProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (! enabled.isOn())
        return;

    // "Delay" scales the sweep and is not a fixed offset: 25 ms at half depth and 48 kHz give 600,
    // a swing between 0 and 1200 samples. At a "Depth" of 0 the delay stands still.
    const float halfDepth = param (depth).getParamValueProp() * valueOf (delay) * getWorkingSampleRate() / 1000.0f;
    const auto* wave = renderLfo (buffer.getNumSamples(), midi).getReadPointer (0);
    delayLine.process (buffer, wave, halfDepth).giveTo (buffer);
}

void VibratoProcessor::loadScene (juce::ValueTree scene)
{
    LfoEffect::loadScene (scene);
    pinAmplitude();
}

} // namespace spinroll
