#pragma once

#include "core/InternalPlugin.h"

namespace spinroll
{

/** What the effects have in common: the usual kinds of parameter, and the care of processors that they embed.

    A member does not run modulators of its own. Those of its owner reach it through the owner's aliases.
*/
class InternalEffect : public InternalPlugin
{
public:
    using InternalPlugin::InternalPlugin;

    /** Reaches the members too. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

protected:
    /** In the constructor. The members get the play head from now on, and load no default preset of their own. */
    void embed (std::initializer_list<InternalPlugin*> newMembers);
    void prepareMembers (double sampleRate, int blockSize);

    /** The aliases of "Enabled" and "Mix" with which most lists start. */
    void addEnabledAndMix();

    /** An alias under another name. An empty id keeps the source's. */
    MidiParam& addNamedAlias (const juce::String& id, MidiParam& source, const juce::String& displayName);

    /** A toggle that starts off. */
    MidiParam& addSwitch (const juce::String& id, const juce::String& displayName, juce::Colour colour = {});

    /** 20 Hz to 20 kHz on the mel scale. A knob's reset gives `defaultHertz`. */
    MidiParam& addFrequency (const juce::String& id, float hertz, float defaultHertz);

    /** A parameter in decibels as a linear factor. */
    float gainOf (int index) const noexcept { return juce::Decibels::decibelsToGain (valueOf (index)); }

    /** setLatencySamples() for an effect whose latency follows a parameter: a host may prepare the effect on its own
        thread while the message thread hears of the parameter, and JUCE keeps the figure unguarded.
    */
    void reportLatency (int numSamples);

private:
    std::vector<InternalPlugin*> members;
    juce::CriticalSection latencyLock;
};

} // namespace spinroll
