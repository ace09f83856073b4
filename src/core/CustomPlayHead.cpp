#include "core/CustomPlayHead.h"

namespace spinroll
{
namespace
{
/** Far beyond any song, and small enough for its sixteenths to fit an int. */
constexpr double furthestPosition = 1.0e8;
} // namespace

juce::Optional<juce::AudioPlayHead::PositionInfo> CustomPlayHead::getPosition() const
{
    PositionInfo position;

    if (hasTimeSignature())
        position.setTimeSignature (TimeSignature { numerator, denominator });

    position.setBpm (bpm.load());
    position.setPpqPosition (ppq.load());
    position.setPpqPositionOfLastBarStart (lastBarStart.load());
    position.setIsPlaying (playing);
    position.setIsRecording (recording);
    position.setIsLooping (looping);

    if (baseFrameRate != 0)
        position.setFrameRate (FrameRate().withBaseRate (baseFrameRate).withDrop (dropFrames).withPullDown (pullDown));

    if (hasTimeInSamples)
        position.setTimeInSamples (timeInSamples.load());

    if (hasTimeInSeconds)
        position.setTimeInSeconds (timeInSeconds.load());

    return position;
}

void CustomPlayHead::updateFromDAW (juce::AudioPlayHead* host)
{
    const auto position = host != nullptr ? host->getPosition() : juce::nullopt;

    if (! position)
        return;

    // A host may give its signature only while it plays, or only in some blocks: once given, it holds until the host
    // gives another. Only a host that never gave one leaves the transport without.
    if (const auto signature = position->getTimeSignature())
    {
        publish (numerator, signature->numerator);
        publish (denominator, signature->denominator);
        publish (hostHasSignature, true);
        publish (hostGaveSignature, true);
    }
    else if (! hostGaveSignature.load (std::memory_order_relaxed))
    {
        publish (hostHasSignature, false);
    }

    // A host without a tempo keeps the last one; a tempo of 0 counts as 120, or a measure would never end.
    if (const auto hostBpm = position->getBpm())
        storeTempo (*hostBpm == 0.0 ? defaultTempo : *hostBpm);

    if (const auto hostPpq = position->getPpqPosition(); hostPpq && std::abs (*hostPpq) < furthestPosition)
        publish (previousPpq, *hostPpq);

    publish (ppq, previousPpq.load (std::memory_order_relaxed));
    publish (lastBarStart, position->getPpqPositionOfLastBarStart().orFallback (0.0));

    const auto frameRate = position->getFrameRate().orFallback (FrameRate());
    publish (baseFrameRate, frameRate.getBaseRate());
    publish (dropFrames, frameRate.isDrop());
    publish (pullDown, frameRate.isPullDown());

    const auto samples = position->getTimeInSamples();
    const auto seconds = position->getTimeInSeconds();
    publish (timeInSamples, (juce::int64) samples.orFallback (0));
    publish (timeInSeconds, seconds.orFallback (0.0));
    publish (hasTimeInSamples, samples.hasValue());
    publish (hasTimeInSeconds, seconds.hasValue());

    publish (playing, position->getIsPlaying());
    publish (recording, position->getIsRecording());
    publish (looping, position->getIsLooping());
}

void CustomPlayHead::moveMarkers (int numSamples, float sampleRate) noexcept
{
    const auto from = ppq.load (std::memory_order_relaxed);
    const auto samples = timeInSamples.load (std::memory_order_relaxed) + numSamples;
    publish (previousPpq, from);
    publish (ppq, from + numSamples * bpm.load (std::memory_order_relaxed) / (60.0 * sampleRate));
    publish (timeInSamples, samples);
    publish (timeInSeconds, (double) samples / sampleRate);
    publish (hasTimeInSamples, true);
    publish (hasTimeInSeconds, true);
    publish (playing, true);
}

void CustomPlayHead::setBpm (float newBpm) noexcept
{
    storeTempo (newBpm);
}

void CustomPlayHead::storeTempo (double newBpm) noexcept
{
    // A host tells the same tempo every block, and the metronome may set it meanwhile: only a change is written.
    if (std::isfinite (newBpm) && newBpm > 0.0 && bpm.load (std::memory_order_relaxed) != newBpm)
        bpm = newBpm;
}

int CustomPlayHead::getCurrentBeat() const noexcept
{
    const auto beats = getSignatureNumerator();
    return beats == 0 ? 1 : (int) ppq % beats + 1;
}

int CustomPlayHead::getCurrentMeasure() const noexcept
{
    const auto beats = getSignatureNumerator();
    return beats == 0 ? 0 : (int) (ppq / beats);
}

int CustomPlayHead::getCurrentEigth() const noexcept
{
    return (int) (ppq * 2.0) % 8;
}

int CustomPlayHead::getCurrentSixteenth() const noexcept
{
    return (int) (ppq * 4.0) % 16;
}

float CustomPlayHead::getMeterPercentage() const noexcept
{
    const auto bars = ppq * 0.25;
    return (float) (bars - std::trunc (bars));
}

bool CustomPlayHead::isCrossingEigthNote() const noexcept
{
    return (int) (ppq * 2.0) != (int) (previousPpq * 2.0);
}

bool CustomPlayHead::isCrossingSixteenthNote() const noexcept
{
    return (int) (ppq * 4.0) != (int) (previousPpq * 4.0);
}

} // namespace spinroll
