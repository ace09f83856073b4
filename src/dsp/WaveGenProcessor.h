#pragma once

#include "core/InternalPlugin.h"
#include "dsp/WaveGenerator.h"
#include "support/DeferredListener.h"

namespace spinroll
{

class WaveGeneratorGraph;

/** The LFO of the modulation effects. Its owner runs processBlock() on a control buffer, which it overwrites with the
    wave: on the second channel a quarter cycle ahead, while the generator is set to stereo.

    "Freq" is a rate in "Hz", a cycle's length in "meas", "sec" or "ms", or a note in "semis". The output is 0 until
    the owner has started the generator's first render.
*/
class WaveGenProcessor : public InternalPlugin
{
public:
    enum Param
    {
        freq,
        amp,
        warp,
        phase,
        tone,
        toneDepth,
        pitchOffset
    }; // the order is stored: append only

    WaveGenProcessor();
    ~WaveGenProcessor() override;

    const juce::String getName() const override { return "LFO"; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    juce::Component* createNativeUI() override { return nullptr; }

    /** A new graph of the wave, with its handle on "Freq" and "Amp". The caller owns it. */
    WaveGeneratorGraph* getGraph();

    const std::shared_ptr<WaveGenerator>& getWaveGenerator() const noexcept { return generator; }

    /** Sets the generator's flag, and starts a render. */
    void setBWLimited (bool isLimited);

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;

    /** Any thread. Works the rate out from "Freq" and the tempo. Every block does so too. */
    void calculateAngleDelta();

    /** Audio thread. Sets the phase that a cycle begun at the start of the song has at this position. */
    void syncToPlayCurrentPosition (const juce::AudioPlayHead::PositionInfo& position) noexcept;

    /** The generator's settings, in the child "WaveGenProcessor". */
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    static constexpr int numParams = pitchOffset + 1;

    float findRateInHertz();
    float findAmplitude() const;
    void followTransportStart();
    void buildWaveform (juce::AudioBuffer<float>& buffer) noexcept;
    void applyToGenerator (Param which);

    const std::shared_ptr<WaveGenerator> generator = std::make_shared<WaveGenerator>();
    std::atomic<double> targetAngleStep { 0.0 };
    std::array<float, numParams> appliedValues {}; ///< message thread

    bool wasPlaying = false;
    double cyclePhase = 0.0;
    juce::SmoothedValue<double> angleStep;
    juce::SmoothedValue<float> phaseOffset, amplitude;

    DeferredListener listening { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveGenProcessor)
};

} // namespace spinroll
