/*
 * Passes an owner's duties on to the processors it embeds, and builds the kinds of parameter that
 * effects share. embed() fills the member list during construction; setPlayHead() and
 * prepareMembers() then walk it, so a processor left out of embed() gets neither from here.
 */
#include "effects/InternalEffect.h"

#include "support/MelRange.h"

namespace spinroll
{

void InternalEffect::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    InternalPlugin::setPlayHead (newPlayHead);

    for (auto* member : members)
        member->setPlayHead (getPlayHeadForMembers());
}

void InternalEffect::embed (std::initializer_list<InternalPlugin*> newMembers)
{
    for (auto* member : newMembers)
    {
        member->requestDefaultPreset = false;
        // The list holds bare pointers and owns nothing, so a member must live as long as its
        // owner.
        members.push_back (member);
    }
}

void InternalEffect::prepareMembers (double sampleRate, int blockSize)
{
    for (auto* member : members)
        member->prepareToPlay (sampleRate, blockSize);
}

void InternalEffect::addEnabledAndMix()
{
    addAlias ({}, enabled);
    addAlias ({}, mix);
}

MidiParam& InternalEffect::addNamedAlias (const juce::String& id, MidiParam& source, const juce::String& displayName)
{
    auto& alias = addAlias (id, source);
    alias.setName (displayName);
    return alias;
}

MidiParam& InternalEffect::addSwitch (const juce::String& id, const juce::String& displayName, juce::Colour colour)
{
    auto& toggle = addParam (id);
    toggle.setName (displayName);
    toggle.makeSwitch();

    if (! colour.isTransparent())
        toggle.getParam()->setColor (colour, false);

    return toggle;
}

MidiParam& InternalEffect::addFrequency (const juce::String& id, float hertz, float defaultHertz)
{
    auto& frequency = addParam (id, getMelRange());
    frequency.setUnits ("Hz");
    frequency.setParamValue (hertz, false);
    // The starting value goes in as hertz, but the reset value as a position on the mel scale.
    frequency.setDefaultValue (convertSpectrumNormalized_Mel (defaultHertz), true);
    return frequency;
}

void InternalEffect::reportLatency (int numSamples)
{
    // The lock helps only while an effect's changes of latency all come through here.
    const juce::ScopedLock guard (latencyLock);
    setLatencySamples (numSamples);
}

} // namespace spinroll
