#pragma once

#include "core/InternalPlugin.h"

namespace spinroll
{

/** A plain gain stage. Each block ramps from the gain of the one before, and the first from silence. */
class GainProcessor : public InternalPlugin
{
public:
    enum Param
    {
        gain
    };

    GainProcessor();
    ~GainProcessor() override;

    const juce::String getName() const override { return "Gain"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double, int) override {}
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

private:
    float lastGain = 0.0f;
};

} // namespace spinroll
