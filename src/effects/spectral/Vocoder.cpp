#include "effects/spectral/Vocoder.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"
#include "effects/BlockTools.h"

namespace spinroll
{
namespace
{
constexpr int framesInFifo = 2;
}

Vocoder::Vocoder() : InternalEffect (INTERNAL_PLUGIN_TYPE::vocoder)
{
    addAlias ({}, mix);

    for (const auto* id : { "Pitch Shift", "Pitch Shift 2" })
        addParam ({ .id = id, .start = -24.0f, .end = 24.0f, .defaultValue = 0.0f, .units = "semis" });

    embed ({ &analyser });
    initParams();
}

Vocoder::~Vocoder()
{
    stopLoadThreads();
}

void Vocoder::prepareToPlay_internal (double sampleRate, int blockSize)
{
    prepareMembers (sampleRate, blockSize);
    analyser.setResolution (std::max (blockSize, VocoderChannelState::hopsPerFrame));

    const int frameLength = analyser.getFftSize();
    hopLength = frameLength / VocoderChannelState::hopsPerFrame;
    fifo.setSize (numChannels, framesInFifo * frameLength);
    fifo.clear();
    writePosition = pending = 0;

    for (auto& channel : channels)
        channel.prepare (frameLength);
}

void Vocoder::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    forEachPart (buffer, fifo.getNumSamples() / framesInFifo, [this] (auto& part, int) { phaseVocoder (part); });
}

void Vocoder::phaseVocoder (juce::AudioBuffer<float>& block) noexcept
{
    const int start = writePosition;
    CopyToCircularBuffer (&fifo, start, &block);
    writePosition = (start + block.getNumSamples()) % fifo.getNumSamples();
    pending += block.getNumSamples();

    shiftWholeHops (std::min (block.getNumChannels(), numChannels));

    // The read stays a whole hop behind from the start, a frame's lag in all: so blocks of any length, and hosts that
    // change between lengths, only ever meet output, and no stretch of it is heard twice or left out.
    CopyFromCircularBuffer (&block, &fifo, wrapIndex (start - hopLength, fifo.getNumSamples()));
}

void Vocoder::shiftWholeHops (int numChannelsInUse) noexcept
{
    const float pitchRatio = std::exp2 (valueOf (pitchShift) / 12.0f);

    for (; pending >= hopLength; pending -= hopLength)
    {
        const int start = wrapIndex (writePosition - pending, fifo.getNumSamples());

        for (int channel = 0; channel < numChannelsInUse; ++channel)
            channels[static_cast<size_t> (channel)].processHop (
                { fifo.getWritePointer (channel, start), static_cast<size_t> (hopLength) }, pitchRatio, analyser);
    }
}

} // namespace spinroll
