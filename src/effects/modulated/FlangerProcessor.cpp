/*
 * Sweeps a delay upwards from a fixed offset and feeds the result back through a ring. A block is
 * cut into parts no longer than the ring; for each, flange() mixes in what the ring holds, delays
 * the sum, writes the wet signal back to the ring and blends the two paths. The ring, its position
 * and the last feedback gain carry over between parts and blocks.
 */
#include "effects/modulated/FlangerProcessor.h"

#include "dsp/CircularBuffer.h"

namespace spinroll
{
namespace
{
constexpr double lineSeconds = 2.0;
constexpr double reservedFeedbackSeconds = 1.0;
constexpr int sixteenthsPerMeasure = 16;
// At most half of the wet signal returns on each pass, so the repeats shrink instead of building
// up.
constexpr float mostFeedbackPercent = 50.0f;
constexpr float startingRatePosition = 0.1f;
constexpr float defaultRateHz = 0.17f;
constexpr float shareOfEachPath = 0.5f;
} // namespace

FlangerProcessor::FlangerProcessor() : LfoEffect (INTERNAL_PLUGIN_TYPE::flanger)
{
    addAlias ({}, mix);
    addParam ({ "Amp", 0.025f, 10.0f, 8.0f, 3.0f, "ms" }).setName ("Depth");
    addParam ({ "Feedback", 0.0f, mostFeedbackPercent, 5.0f, 5.0f, "%" });

    auto& rate = addRate (1.0f / 64.0f, 4.0f, 0.25f);
    rate.updateValue (startingRatePosition, true);
    rate.setDefaultValue (defaultRateHz, false);

    addLfoAlias (WaveGenProcessor::warp, "Warp");
    addLfoAlias (WaveGenProcessor::phase, "Phase");
    addLfoAlias (WaveGenProcessor::tone, "Tone");
    addParam ({ "Spread", 0.0f, 200.0f, 150.0f, 100.0f, "%" });

    getLfo().getWaveGenerator()->setStereo (true);
    getLfo().setBWLimited (false);
    // flange() scales the wave by "Depth"; an LFO amplitude other than 1 would scale it a second
    // time.
    pinAmplitude();
    initParams();
}

FlangerProcessor::~FlangerProcessor()
{
    stopLoadThreads();
}

void FlangerProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    LfoEffect::prepareToPlay_internal (sampleRate, blockSize);
    delayLine.prepare (static_cast<int> (lineSeconds * sampleRate), blockSize);

    feedbackRing.reserve (
        std::max ({ blockSize, getSixteenthLength(), static_cast<int> (reservedFeedbackSeconds * sampleRate) }));
    feedbackRing.setLength (blockSize);
    feedbackPosition = 0;
}

int FlangerProcessor::getSixteenthLength() const noexcept
{
    return shared->getMeasureLengthSamples() / sixteenthsPerMeasure;
}

void FlangerProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // The ring grows but does not shrink until the next preparation, which keeps feedbackPosition
    // inside it. With 96000 samples to a measure, a sixteenth is 6000.
    feedbackRing.setLength (std::max (feedbackRing.getLength(), getSixteenthLength()));
    const auto* wave = renderLfo (buffer.getNumSamples(), midi).getReadPointer (0);

    // What is fed back comes round again within a block that is longer than the ring.
    forEachPart (buffer, feedbackRing.getLength(), [&] (auto& part, int offset) { flange (part, wave + offset); });
}

void FlangerProcessor::flange (juce::AudioBuffer<float>& block, const float* wave)
{
    // A "Depth" of 3 ms at 48 kHz gives 72, so the delay runs from 2000 samples at a wave value of
    // 1 to 2144 at -1.
    const float halfDepth = 0.5f * static_cast<float> (shared->getSampleRate()) * valueOf (depth) / 1000.0f;
    const float feedbackGain = valueOf (feedback) / 100.0f;

    // Has to be read before the copy below overwrites this stretch: in a ring of steady length, it
    // was written one ring length ago.
    addFromRing (block, feedbackRing.get(), feedbackPosition);
    auto& wet = delayLine.process (block, wave, halfDepth);

    // Taken before the width is scaled, so "Spread" does not pile up with each pass.
    CopyToCircularBuffer (&feedbackRing.get(), feedbackPosition, &wet, previousFeedbackGain, feedbackGain);
    previousFeedbackGain = feedbackGain;
    feedbackPosition = (feedbackPosition + block.getNumSamples()) % feedbackRing.getLength();

    // The wet signal is stereo whatever the block, so spread shapes a one-channel block's wet share too.
    scaleStereoWidth (wet, valueOf (spread) / 100.0f);

    scope.push (wet);
    block.applyGain (shareOfEachPath);
    addBlock (block, wet, shareOfEachPath);
}

void FlangerProcessor::loadScene (juce::ValueTree scene)
{
    LfoEffect::loadScene (scene);
    // The amplitude and the feedback range are set again after the load, whatever the scene held.
    pinAmplitude();
    param (feedback).setMaxRange (0.0f, mostFeedbackPercent);
}

} // namespace spinroll
