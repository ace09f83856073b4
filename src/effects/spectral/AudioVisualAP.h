#pragma once

#include "dsp/FFTProcessor.h"
#include "dsp/FFT_History.h"
#include "effects/InternalEffect.h"

namespace spinroll
{

/** Passes the audio on as it is, and feeds an analyser and a history of one measure for its editor to show. */
class AudioVisualAP final : public InternalEffect
{
public:
    AudioVisualAP();
    ~AudioVisualAP() override;

    const juce::String getName() const override { return "AudioVisual"; }
    juce::Component* createNativeUI() override;

    FFTProcessor& getAnalyser() noexcept { return analyser; }
    FFT_History& getHistory() noexcept { return *history; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree) override { sendChangeMessageSoon(); }

private:
    FFTProcessor analyser;
    std::unique_ptr<FFT_History> history;
};

} // namespace spinroll
