/*
 * Sends a copy of the input through a fully wet reverb, a filter and a delay, and adds the result
 * to the input. The constructor adds the parameters in the order of Param and sets up the engine,
 * whose settings are then refreshed from them at the start of each block.
 */
#include "effects/time/ReverbProcessor.h"

namespace spinroll
{
namespace
{
constexpr double engineSampleRate = 44100.0;
constexpr double mixAtMidTravel = 20.0;
constexpr float startingPreDelayMs = 50.0f;
constexpr float sweepDepth = 0.5f;
constexpr float wetGain = 0.5f;
} // namespace

ReverbProcessor::ReverbProcessor() : FilteringEffect (INTERNAL_PLUGIN_TYPE::reverb)
{
    appliesOwnMix = true;
    mix.setSkewFactorFromMidPoint (mixAtMidTravel);
    mix.setDefaultValue (0.5f, true);

    addAlias ({}, mix);
    addParam (PreDelay::describeParam (startingPreDelayMs));

    for (const auto* id : { "Size", "Damping", "Width" })
        addParam ({ .id = id, .end = 100.0f, .value = 50.0f, .defaultValue = 50.0f, .units = "%" });

    addParam ("Freeze");
    addFilter();

    // Setting the rate makes the engine jump to these settings, where it would glide from a dry signal of its own.
    updateEngine();
    reverbEngine.setSampleRate (engineSampleRate);
    initParams();
}

ReverbProcessor::~ReverbProcessor()
{
    stopLoadThreads();
}

void ReverbProcessor::addFilter()
{
    embed ({ &filter });
    filter.appliesOwnMix = true;
    addFilterParams (filter, sweepDepth);
    addParamGroup (filterMix, lfoPhase, "Filter");

    for (const auto& [index, name] :
         { std::pair { filterFreq, "Freq" }, { filterRes, "Q" }, { lfoFreq, "LFO F" }, { lfoAmount, "LFO %" } })
        param (index).setName (name);

    for (const auto& [index, normalised] : { std::pair { lfoFreq, 0.0f }, { lfoAmount, 0.0f }, { lfoSkew, 0.5f } })
    {
        param (index).setDefaultValue (normalised, true);
        param (index).updateValue (normalised, false);
    }
}

// The engine is not touched here, since the constructor has already fixed its rate.
void ReverbProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
    preDelayLine.prepare (sampleRate);
    wetBuffer.prepare (blockSize);
}

void ReverbProcessor::updateEngine() noexcept
{
    // Turns a percentage into the 0 to 1 that the engine takes: 50 becomes 0.5.
    const auto shareOf = [this] (Param index) { return std::clamp (valueOf (index) / 100.0f, 0.0f, 1.0f); };

    // The engine's dry level is 0 because the buffer itself still carries the input. Freeze is
    // passed on undivided, and the engine holds its tail from 0.5 upwards.
    reverbEngine.setParameters ({ .roomSize = shareOf (size),
                                  .damping = shareOf (damping),
                                  .wetLevel = 1.0f,
                                  .dryLevel = 0.0f,
                                  .width = shareOf (width),
                                  .freezeMode = valueOf (freeze) });
}

void ReverbProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    updateEngine();
    // Works on a copy, so the input stays intact for the sum at the end.
    wetBuffer.takeFrom (buffer);
    reverbEngine.processStereo (wetBuffer.getWritePointer (0), wetBuffer.getWritePointer (1), buffer.getNumSamples());

    filter.processBlock (wetBuffer, midi);
    // Coming last, the delay shifts the reverb with its filter sweep already applied.
    preDelayLine.process (wetBuffer, valueOf (preDelay), shared->getSampleRate());
    addBlock (buffer, wetBuffer, wetGain);
}

} // namespace spinroll
