/*
 * Applies one decibel parameter to the buffer as a linear gain ramp.
 */
#include "effects/tone/GainProcessor.h"

namespace spinroll
{

GainProcessor::GainProcessor() : InternalPlugin (INTERNAL_PLUGIN_TYPE::gain)
{
    addParam ({ .id = "Gain", .start = -100.0f, .end = 24.0f, .defaultValue = 0.0f, .units = "dB", .midPoint = 0.0 });
    initParams();
}

GainProcessor::~GainProcessor()
{
    stopLoadThreads();
}

void GainProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto target = juce::Decibels::decibelsToGain (valueOf (gain));
    // The exchange yields the old gain as the start and stores the new one for the next block. At
    // -100 dB the target is exactly 0.
    buffer.applyGainRamp (0, buffer.getNumSamples(), std::exchange (lastGain, target), target);
}

} // namespace spinroll
