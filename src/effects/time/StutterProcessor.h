#pragma once

#include "dsp/LiveResampler.h"
#include "effects/BlockTools.h"
#include "effects/time/BarRepeater.h"

namespace spinroll
{

/** Repeats a grain of the bar beside the input: pitched, faded at its edges, and moved at each repetition. */
class StutterProcessor final : public BarRepeater
{
public:
    enum LevelParam
    {
        thru = numRepeaterParams,
        stutters
    };

    StutterProcessor();
    ~StutterProcessor() override;

    const juce::String getName() const override { return "Stutter"; }
    juce::Component* createNativeUI() override;

    /** The strips of the input and of the repeated grain. */
    AudioNode& getThruNode() noexcept { return thruNode; }
    AudioNode& getStutterNode() noexcept { return stutterNode; }

    void triggerGrainMove() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;

private:
    double getRateForMilliseconds() const noexcept override { return shared->getSampleRate(); }
    const juce::AudioBuffer<float>& getGrainSource (int grainLength) const noexcept override;

    void addMoveParam();
    void playGrain (juce::AudioBuffer<float>& output);
    void beginRepetition (float speed);
    void matchLevel (juce::AudioBuffer<float>& block, float inputLevel) noexcept;

    AudioNode thruNode { "thru" }, stutterNode { "stutter" };
    LiveResampler resampler;
    WorkBuffer stutterBlock;
    std::array<float, 256> speeds {};
    juce::SmoothedValue<float> pitchRatio { 1.0f }, levelMatchGain { 1.0f };
    bool wasPlaying = false;
};

} // namespace spinroll
