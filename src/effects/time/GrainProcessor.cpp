#include "effects/time/GrainProcessor.h"

namespace spinroll
{

GrainProcessor::GrainProcessor() : BarRepeater (INTERNAL_PLUGIN_TYPE::grain)
{
    addGrainParams ("Grain Pitch", "Pitch");

    auto& step = addParam ({ .id = "Grain Tempo", .start = 50.0f, .end = 200.0f, .units = "%" });
    step.setName ("Tempo");
    step.setQProps (QuantizeType::pitch, { -24.0f, 24.0f });
    step.getParam()->setValue (0.0f, false); // Below its range: the grain stays where it is until this is set.

    addPlacementParams();
    initParams();
}

GrainProcessor::~GrainProcessor()
{
    stopLoadThreads();
}

void GrainProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    refreshGrain();
    recInput (buffer);
    applyGate (buffer);

    // With the gate on, only the grains would be heard.
    if (isGateEnabled())
        buffer.clear();
}

void GrainProcessor::triggerGrainMove()
{
    if (param (tempo).hasUnits ("meas") || param (tempo).hasUnits ("%"))
        moveGrainStart (static_cast<double> (valueOf (tempo)) * shared->getMeasureLengthSamples());

    setGrainReadPosition (0.0, 0.0f);
    rebuildGrain (true);
}

} // namespace spinroll
