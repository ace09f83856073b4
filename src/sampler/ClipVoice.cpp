#include "sampler/ClipVoice.h"

#include "dsp/SpeedReach.h"
#include "turntable/MeterPhase.h"

namespace spinroll
{
namespace
{
constexpr double fadeSeconds = 0.01;
constexpr float fadeInStartDb = -80.0f;
} // namespace

void ClipVoice::prepare (double sampleRate, int blockSize)
{
    const auto fadeLength = (int) (sampleRate * fadeSeconds);
    jumpFader.setFadeLength (fadeLength);
    output.setSize (2, blockSize);
    output.clear();

    // The fader starts one sample into its source, and interpolates up to one past the fade.
    tailSpeeds.resize ((size_t) fadeLength + 1);
    jumpBuffer.setSize (2, fadeLength + 2);
    jumpBuffer.clear();
    fadeInLeft = 0;
}

void ClipVoice::renderSilence (int numSamples) noexcept
{
    jassert (isSilent());
    begin (numSamples, {});
    output.clear();
    fadeInLeft = std::max (0, fadeInLeft - numSamples);
    numRendered = numSamples;
}

void ClipVoice::renderUntil (int sample) noexcept
{
    const auto start = numRendered, length = sample - start;

    if (length <= 0)
        return;

    if (isSounding && getClipLength() > 0)
    {
        const auto speeds = source.speeds.subspan ((size_t) start, (size_t) length);
        const auto reached = position + read (output, start, speeds);
        storePosition (source.wraps ? wrapPosition (reached, getClipLength()) : reached);
        lastSpeed = speeds.back();
        lastSamples = { output.getSample (0, sample - 1), output.getSample (1, sample - 1) };
    }
    else
    {
        // Written over rather than marked as cleared: the mark is renderSilence()'s, for a block at rest.
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::clear (output.getWritePointer (channel, start), length);
    }

    // Once its fades are over the fader leaves a stretch as it is.
    if (jumpFader.isFading())
        jumpFader.processFades (juce::dsp::AudioBlock<float> (output).getSubBlock ((size_t) start, (size_t) length));

    fadeInLeft = std::max (0, fadeInLeft - length);
    numRendered = sample;
}

double ClipVoice::read (juce::AudioBuffer<float>& destination, int start, std::span<const float> speeds) noexcept
{
    const double from = position, length = getClipLength(), margin = jumpFader.getFadeLength();
    const std::array channels { destination.getWritePointer (0, start), destination.getWritePointer (1, start) };
    const std::array clip { source.clip->getReadPointer (0), source.clip->getReadPointer (1) };

    // Most reads stay far from the clip's ends, which the total of the speeds' sizes tells without following the read;
    // the resampler then moves by the sum of the speeds, as the walk below would.
    if (const auto reach = reachOf (speeds);
        std::isfinite (reach) && (source.wraps || (from - reach > margin && from + reach < length - margin)))
        return resampler.resample (channels, clip, getClipLength(), from, speeds, source.wraps);

    auto distance = 0.0, lowest = from, highest = from;

    for (const auto speed : speeds)
    {
        distance += speed;
        lowest = std::min (lowest, from + distance);
        highest = std::max (highest, from + distance);
    }

    if (! source.wraps && (lowest > length + margin || highest < -margin))
    {
        destination.clear (start, (int) speeds.size());
        return distance;
    }

    resampler.resample (channels, clip, getClipLength(), from, speeds, source.wraps);

    if (! source.wraps && (lowest < margin || highest > length - margin))
        for (auto* samples : channels)
            fadeAtEnds (samples, speeds);

    return distance;
}

/** Running out of a clip sounds like any other stop: the sound fades out over the fade length up to the clip's end,
    rather than stopping on its last sample. Outside the clip the resampler holds its end samples, which for a recording
    would be a lasting offset, so the voice is silent there.
*/
void ClipVoice::fadeAtEnds (float* samples, std::span<const float> speeds) const noexcept
{
    const double length = getClipLength(), fadeLength = jumpFader.getFadeLength();
    double at = position;

    for (const auto speed : speeds)
    {
        const auto inside = std::min (at, length - at);
        *samples++ *= (float) juce::jlimit (0.0, 1.0, inside / fadeLength);
        at += speed;
    }
}

void ClipVoice::jumpTo (double newPosition) noexcept
{
    if (isSounding && newPosition == position)
        return;

    startCrossfade();
    storePosition (newPosition);
    isSounding = true;
}

void ClipVoice::stop() noexcept
{
    if (isSounding)
        startCrossfade();

    isSounding = false;
}

void ClipVoice::stopReading (const juce::AudioBuffer<float>& clip) noexcept
{
    source.clip = &clip;
    stop();
    source.clip = nullptr;
}

void ClipVoice::startCrossfade() noexcept
{
    const auto fadeLength = jumpFader.getFadeLength();

    // Early in a fade-in the tail under way is the louder one, and a new tail would cut it off.
    const auto needsTail = isSounding && fadeInLeft < fadeLength / 2;
    const auto gain = juce::Decibels::decibelsToGain (fadeInStartDb * (float) fadeInLeft / (float) fadeLength);

    if (needsTail && getClipLength() > 0)
    {
        std::ranges::fill (tailSpeeds, lastSpeed);
        read (jumpBuffer, 1, tailSpeeds);
    }
    else if (needsTail)
    {
        // The clip has gone, so the last samples die away in its place.
        for (int channel = 0; channel < 2; ++channel)
            std::fill_n (jumpBuffer.getWritePointer (channel), jumpBuffer.getNumSamples(),
                         lastSamples[(size_t) channel]);
    }

    jumpFader.addFade (0.0, jumpBuffer, needsTail ? gain : 0.0f, 1.0f, 0);
    fadeInLeft = fadeLength;
}
} // namespace spinroll
