#pragma once

#include "effects/time/BarRepeater.h"

namespace spinroll
{

/** Records the bar and captures grains as the stutter does, but plays none of them. The factory does not build it. */
class GrainProcessor final : public BarRepeater
{
public:
    /** Stands where the stutter has its "Move". */
    static constexpr Param tempo = move;

    GrainProcessor();
    ~GrainProcessor() override;

    const juce::String getName() const override { return "Grain"; }
    juce::Component* createNativeUI() override;

    void triggerGrainMove() override;

    /** Audio thread. */
    void recInput (const juce::AudioBuffer<float>& block) { recordBar (block); }

    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

private:
    double getRateForMilliseconds() const noexcept override { return getWorkingSampleRate(); }
    bool fadeChangeRestartsGrain() const noexcept override { return false; }
    const juce::AudioBuffer<float>& getGrainSource (int) const noexcept override
    {
        return getBarRecording().getSamples();
    }
};

} // namespace spinroll
