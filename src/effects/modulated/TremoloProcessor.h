#pragma once

#include "effects/modulated/LfoEffect.h"

namespace spinroll
{

/** A gain that is 0.5 at the top of the wave and 0.5 less "Depth" at its bottom, where it may turn negative. */
class TremoloProcessor final : public LfoEffect
{
public:
    enum Param
    {
        dryWet,
        depth,
        freq,
        skew
    }; // the order is stored: append only

    TremoloProcessor();
    ~TremoloProcessor() override;

    const juce::String getName() const override { return "Tremolo"; }
    juce::Component* createNativeUI() override;

    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
};

} // namespace spinroll
