/*
 * Measures the level of each block and drives an envelope from it, leaving the audio as it is. The
 * threshold is tested once per block, so the envelope starts and releases in steps of a block, and
 * both results go to queues for display.
 */
#include "effects/dynamics/EnvFollowerProcessor.h"

#include "effects/BlockTools.h"

namespace spinroll
{

EnvFollowerProcessor::EnvFollowerProcessor() : InternalEffect (INTERNAL_PLUGIN_TYPE::envelopeFollower)
{
    enabled.setParamValue (0.0f, false);

    addSwitch ("Mode", "Mode");
    addParam ({ "Threshold", -100.0f, -6.0f, -40.0f, {}, "dB", -40.0 });
    addNamedAlias ("Attack", envelope.getAttackParam(), "A");
    addNamedAlias ("Decay", envelope.getDecayParam(), "D");
    addNamedAlias ("Sustain", envelope.getSustainParam(), "S");
    addNamedAlias ("Release", envelope.getReleaseParam(), "R");
    addNamedAlias ("Attack Slope", envelope.getAttackSlopeParam(), "A Slope");
    addNamedAlias ("Release Slope", envelope.getReleaseSlopeParam(), "R Slope");
    initParams();
}

EnvFollowerProcessor::~EnvFollowerProcessor()
{
    stopLoadThreads();
}

void EnvFollowerProcessor::prepareToPlay_internal (double sampleRate, int)
{
    envelope.setSampleRate ((int) sampleRate);
}

void EnvFollowerProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (buffer.getNumChannels() > 1)
        rightLevel = rmsOf (buffer, 1);

    // The channel levels are averaged before conversion: 0.1 and 0.3 give 0.2, about -14 dB.
    // Silence gives JUCE's floor of -100 dB.
    const auto level = juce::Decibels::gainToDecibels (0.5f * (rmsOf (buffer, 0) + rightLevel));
    // A releasing envelope does not count as held, so a new rise can start it again. A level
    // exactly at the threshold changes nothing.
    const auto isHeld = envelope.isPlaying() && ! envelope.isInRelease();

    if (level > valueOf (threshold) && ! isHeld)
        envelope.startPlaying (true);
    else if (level < valueOf (threshold) && isHeld)
        envelope.stopPlaying (true);

    levelQueue->push (level);
    // Read after the start or stop above, so the value already reflects it.
    envelopeQueue->push (envelope.getValueAfter (buffer.getNumSamples()));
}

} // namespace spinroll
