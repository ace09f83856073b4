/*
 * Gates the signal in sixteenth notes: a roll of the sequencer at each new step starts or stops an
 * envelope, whose value becomes the strip's volume. The transport is followed before the envelope
 * is read, so a new step already counts in the block that finds it.
 */
#include "effects/time/GaterProcessor.h"

namespace spinroll
{
namespace
{
constexpr double stepsPerQuarterNote = 4.0;
}

GaterProcessor::GaterProcessor() : InternalPlugin (INTERNAL_PLUGIN_TYPE::chanceGate)
{
    addAlias ("Attack", envelope.getAttackParam());
    addAlias ("Release", envelope.getReleaseParam());
    envelope.setDecayEnabled (false);
    initParams();
}

GaterProcessor::~GaterProcessor()
{
    stopLoadThreads();
}

void GaterProcessor::prepareToPlay_internal (double sampleRate, int)
{
    envelope.setSampleRate (static_cast<int> (sampleRate));
    gateStrip.refreshIfNeeded();
}

void GaterProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    mix.updateValue (1.0f, true);
    followTransport();

    gateStrip.volume.updateValue (envelope.getValueAfter (buffer.getNumSamples()), true);
    gateStrip.processAudio (buffer);
}

void GaterProcessor::followTransport() noexcept
{
    // Negative during a count-in, where no step fires.
    const auto step = static_cast<int> (
        std::fmod (shared->getTransport().getPpqPosition() * stepsPerQuarterNote, ProbabilitySequencer::numSteps));

    // A step is rolled once, in the first block that sees it; later blocks in the same step keep
    // the outcome.
    if (std::exchange (previousStep, step) == step)
        return;

    if (sequencer.roll (step))
        envelope.startPlaying (true);
    else
        envelope.stopPlaying (true);
}

} // namespace spinroll
