#pragma once

#include "dsp/FFTProcessor.h"
#include "effects/InternalEffect.h"
#include "effects/spectral/VocoderChannelState.h"

namespace spinroll
{

/** A phase-vocoder pitch shifter, whose frame is the block size rounded up to a power of two.

    The output lags by a whole frame, whatever the lengths of the blocks. The lag is not reported.
*/
class Vocoder final : public InternalEffect
{
public:
    enum Param
    {
        dryWet,
        pitchShift,
        pitchShift2
    }; // the order is stored: append only; the last does nothing

    Vocoder();
    ~Vocoder() override;

    const juce::String getName() const override { return "Vocoder"; }
    juce::Component* createNativeUI() override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void parameterValueChanged (int, float) override { sendChangeMessageSoon(); }

private:
    static constexpr int numChannels = 2;

    void phaseVocoder (juce::AudioBuffer<float>& block) noexcept;
    void shiftWholeHops (int numChannelsInUse) noexcept;

    FFTProcessor analyser;
    std::array<VocoderChannelState, numChannels> channels;

    /** Input is written, turned into output in place a hop at a time, and read. Its length is in whole hops. */
    juce::AudioBuffer<float> fifo;
    int hopLength = 1;
    int writePosition = 0;
    int pending = 0; ///< the samples before writePosition that are still input
};

} // namespace spinroll
