#pragma once

#include "effects/dynamics/CompressorProcessor.h"
#include "effects/spectral/ConvolutionProcessor.h"
#include "effects/time/PreDelay.h"
#include "effects/tone/MultiBandEQProcessor.h"

namespace spinroll
{

/** A convolution reverb with a pre-delay, a four-band EQ and a compressor, mixed with the input. Its impulse response
    is the audio asset of its preset, or a file of the user's. "Out" acts twice: here and in the output strip.

    It sends a change message after each load.
*/
class SpacefetchProcessor final : public InternalEffect
{
public:
    enum Param
    {
        dryWet,
        push,
        preDelay,
        hi,
        midHi,
        mid,
        low,
        out
    }; // the order is stored: append only

    /** The preset that a new instance starts on, where it is installed. */
    static constexpr const char* factoryPresetName = "Concert Hall";

    SpacefetchProcessor();
    ~SpacefetchProcessor() override;

    const juce::String getName() const override { return "Spacefetch"; }
    juce::Component* createNativeUI() override;

    // Any thread but the audio thread

    /** False, with nothing changed, for a file that is missing or is not audio. */
    bool loadImpulseFromFile (const juce::File& file) { return convolver.loadImpulseFromFile (file); }
    juce::File getImpulseFile() const { return convolver.getImpulseFile(); }

    /** loadImpulseFromFile(), and if that succeeds, starts a new, unsaved preset that is named after the file. */
    bool startPresetWithImpulse (const juce::File& file);

    void loadAudio (juce::File file) override { startPresetWithImpulse (file); }
    bool canLoadAudio() const override { return true; }

    /** Blocks until the impulse response has been sent to the store, and makes it the preset's asset. */
    void uploadAssets (bool) override;

    /** Any thread. The effect is silent while this is set. It never sets it by itself. */
    bool isFeedbackDetected() const noexcept { return feedbackDetected; }
    void setFeedbackDetected (bool isDetected) noexcept { feedbackDetected = isDetected; }

    MultiBandEQProcessor& getEq() noexcept { return eq; }
    CompressorProcessor& getCompressor() noexcept { return compressor; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

private:
    void setUpCompressor();
    void loadImpulseOfScene (const juce::ValueTree& scene);
    void mixInWet (juce::AudioBuffer<float>& buffer) noexcept;

    MultiBandEQProcessor eq;
    CompressorProcessor compressor;
    ConvolutionProcessor convolver;
    WorkBuffer wetBuffer;
    PreDelay preDelayLine;

    float previousDryGain = 0.0f, previousWetGain = 0.0f;
    std::atomic<bool> feedbackDetected { false };
};

} // namespace spinroll
