#pragma once

#include "core/InternalPlugin.h"
#include "support/TestRig.h"

namespace spinroll::test
{
/** Hosts an effect by itself, switched on, and stands in for the master by setting the shared rate and transport. */
class EffectHost : public TestHost
{
public:
    explicit EffectHost (InternalPlugin& effectToHost, double sampleRate = defaultRate, int blockSize = 512)
        : TestHost (shareSettings (effectToHost, sampleRate, blockSize), sampleRate, blockSize), effect (effectToHost)
    {
        effect.enabled.setParamValue (1.0f);
        shareTransport();
    }

    void prepareAgain (double sampleRate, int blockSize)
    {
        shareSettings (effect, sampleRate, blockSize);
        prepare (sampleRate, blockSize);
    }

    void shareTransport() { effect.shared->getTransport().updateFromDAW (&getPlayHead()); }

    void set (std::initializer_list<std::pair<int, float>> values)
    {
        for (const auto& [index, value] : values)
            effect.param (index).setParamValue (value);
    }

    /** The left output for an input, from the time when the effect has settled. */
    Signal renderSettled (const Signal& input, double settlingSeconds = 0.3)
    {
        return slice (render (input), settlingSeconds, 1000.0, getSampleRate());
    }

    /** What a steady tone gains, in decibels. */
    double gainAt (double hertz, float amplitude = 0.05f)
    {
        const auto output = renderSettled (sine (hertz, 0.5, getSampleRate(), amplitude));
        return toDecibels (amplitudeAt (output, hertz, getSampleRate()) / amplitude);
    }

private:
    static InternalPlugin& shareSettings (InternalPlugin& effect, double sampleRate, int blockSize)
    {
        effect.shared->setRateAndBlockSize (sampleRate, blockSize);
        return effect;
    }

    InternalPlugin& effect;
};

inline void loadAndWait (InternalPlugin& effect, const juce::ValueTree& state)
{
    effect.LoadVar (state);
    ASSERT_TRUE (waitUntil ([&] { return ! effect.isBusy(); }));
    deliverMessages();
}

/** By way of the bytes that a host would keep. */
inline void copyState (InternalPlugin& from, InternalPlugin& to)
{
    juce::MemoryBlock data;
    from.getStateInformation (data);
    loadAndWait (to, juce::ValueTree::readFromData (data.getData(), data.getSize()));
}
} // namespace spinroll::test
