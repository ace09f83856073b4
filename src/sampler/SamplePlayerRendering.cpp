// The player's block: from presses to play points, and from play points to audio.

#include "dsp/LiveResampler.h"
#include "sampler/SamplePlayer.h"
#include "support/AudioThreadScope.h"
#include "support/RampFill.h"
#include "turntable/MeterPhase.h"
#include "turntable/TimedPoints.h"
#include "turntable/Turntable.h"

namespace spinroll
{
namespace
{
constexpr double speedRampSeconds = 0.05;
constexpr double doublePressSeconds = 0.3;
constexpr juce::uint32 longPressMs = 2000, longPressExpiresMs = 2500;
constexpr int latestCuePressSamples = 10000;
} // namespace

void SamplePlayer::play (int position, float velocity, bool takeFocus)
{
    const TransportGuard guard (transportLock);

    if (! hasSamples())
        return;

    const auto start = position == fromFirstCue ? getCuePosition (0) : position;
    queue ({ start, 0, 1.0f });
    setVelocity (velocity);

    if (! isOn (PlayerParam::syncPosition) && ! isOn (PlayerParam::syncLock))
        slipTarget = start;

    if (takeFocus)
        focusRequest.trigger();
}

void SamplePlayer::addPlayPoint (double position, int offset, float gain)
{
    queue ({ position, offset, gain });
}

void SamplePlayer::jumpBy (double distance, int offset)
{
    if (isPlaying())
        queue ({ distance, offset, 1.0f, true });
}

void SamplePlayer::movePlayPosition (double position)
{
    const TransportGuard guard (transportLock);

    if (isPlaying())
        queue ({ position, 0, 1.0f });
    else
        voice.setPosition (position);
}

void SamplePlayer::queue (const PlayPoint& point)
{
    const TransportGuard guard (transportLock);
    playPoints.push_back (point);
}

void SamplePlayer::setVelocity (float velocity)
{
    constexpr float softestDb = -80.0f;
    const auto loudness = std::pow (juce::jlimit (0.0f, 1.0f, velocity), 0.2f);
    velocityGain = juce::Decibels::decibelsToGain (juce::jmap (loudness, softestDb, 0.0f));
    outNode.scaleVolumeTarget (velocityGain);
}

//==============================================================================
void SamplePlayer::prepareToPlay_internal (double sampleRate, int blockSize)
{
    envelope.setSampleRate ((int) sampleRate);
    followSampleRate (sampleRate);

    const TransportGuard guard (transportLock);
    speedRamp.reset (sampleRate, speedRampSeconds);
    speedArray.reserve ((size_t) blockSize);
    voice.prepare (sampleRate, blockSize);
}

void SamplePlayer::followSampleRate (double sampleRate)
{
    const auto ratio = sampleRate / clip.getSampleRate();
    const juce::ScopedLock replacing (replacementLock);
    clip.setSampleRate (sampleRate);

    if (ratio == 1.0 || clip.isLoading() || clip.getNumSamples() == 0)
        return;

    {
        const TransportGuard guard (transportLock);
        endRecordingAndStacking();
        recordHelper.abandon();
        playPoints.clear();
        voice.setPosition (voice.getPosition() * ratio);
    }

    if (! clip.hasUnsavedChanges() && clip.reload())
        return;

    // No file holds these samples, so they are converted where they are.
    auto old = clip.getMemory().takeSnapshot().samples;
    juce::AudioBuffer<float> converted (2, std::max (1, juce::roundToInt (old.getNumSamples() * ratio)));
    LiveResampler resampler;
    resampler.prepareToPlay ((int) sampleRate);
    resampler.resampleUsingLagrange (old, converted);

    const auto length = converted.getNumSamples();
    clip.getMemory().replace (std::move (converted), length);
}

void SamplePlayer::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    blockWasRendered = false;
    InternalPlugin::processBlock (block, midi);
    clockSeconds += block.getNumSamples() / (double) getWorkingSampleRate();

    if (! blockWasRendered)
    {
        dropTimedPoints();
        renderFadesWhileSkipped (block.getNumSamples());
    }
}

// While a clip or a state loads the pipeline skips the block, but a sound that was stopped still ends with its fade.
void SamplePlayer::renderFadesWhileSkipped (int numSamples)
{
    const TransportGuard guard (transportLock);

    if (numSamples > 0 && getWorkingSampleRate() > 0.0)
    {
        renderStopped (numSamples);
        blockWasRendered = true;
    }
}

void SamplePlayer::renderStopped (int numSamples) noexcept
{
    // A sound under way fades out over its own samples, wherever the clip still holds them.
    const auto samples = clip.read();
    voice.begin (numSamples, { hasSamples() ? &samples.getBuffer() : nullptr, {}, isLoop() && loopRunning });
    voice.stop();
    voice.renderUntil (numSamples);
}

void SamplePlayer::processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer&)
{
    const TransportGuard guard (transportLock);
    const auto numSamples = block.getNumSamples();

    if (! hasPlayHead() || block.getNumChannels() == 0)
        return;

    if (isLoop() && ! shared->getTransport().isPlaying())
    {
        playPoints.clear();
        dropTimedPoints();
        renderStopped (numSamples);
    }
    else
    {
        processInsetLoop (numSamples);
        buildPlayRealTime();
        applyVelocities();
        checkRollovers (numSamples);
        buildOutput (block);

        if (std::exchange (gateWasReleased, false))
            stop();
    }

    for (int channel = 0; channel < std::min (2, block.getNumChannels()); ++channel)
        block.copyFrom (channel, 0, voice.getOutput(), channel, 0, numSamples);

    blockWasRendered = true;
}

/** Most of an evening a player sits stopped or empty. Such a block still takes the button points of its own (a press
    brings the pipeline back), keeps the clock, and leaves its output silent and marked so, which the mix then skips.
    The transport is only tried: while another thread holds it the block takes the pipeline, which waits. Until another
    thread takes it, all that it guards stays as the last block at rest left it, and the block need not take it.
*/
// What the other threads change goes under the lock, but most of it can be seen to be moving without it.
bool SamplePlayer::mayBeAtRest() const noexcept
{
    return ! (recording || stacking || playState == SamplerState::Playing);
}

bool SamplePlayer::processBlockAtRest (juce::AudioBuffer<float>& block)
{
    const auto numSamples = block.getNumSamples();

    if (! (restsAsLeft (numSamples) || restsUnderLock (numSamples)))
        return false;

    block.clear();
    blockWasRendered = true;
    return true;
}

/** What the block would change otherwise: a point to play or a press to handle, a recording or a layer, a sound or its
    fade, an entry at the measure, or a long press to time. */
bool SamplePlayer::restsUnderLock (int numSamples) noexcept
{
    leftAtRest.reset();
    const juce::GenericScopedTryLock<TransportLock> guard (transportLock);

    if (! guard.isLocked() || ! playPoints.empty() || ! voice.isSilent() || stopPending || stackPending
        || stackFade != 0.0f || waitsForMeasure (loopOn, loopRunning) || ! restsUnguarded())
        return false;

    voice.renderSilence (numSamples);
    leftAtRest = LeftAtRest { transportLock.getEntries(), numSamples, loopOn, loopRunning };
    return true;
}

/** A block of the same length as the last that rested leaves the silent voice as that block did, so long as nobody
    has taken the transport since: the voice's output stays cleared, and its fade-in counts for nothing until it
    sounds again. Only what the lock does not guard is looked at again. */
bool SamplePlayer::restsAsLeft (int numSamples) noexcept
{
    return leftAtRest.has_value() && leftAtRest->numSamples == numSamples
           && leftAtRest->entries == transportLock.getEntries()
           && ! waitsForMeasure (leftAtRest->loopOn, leftAtRest->loopRunning) && restsUnguarded();
}

/** What may change without the transport's lock. */
bool SamplePlayer::restsUnguarded() noexcept
{
    return hasPlayHead() && ! isPlaying() && ! recording && ! stacking && ! gateWasReleased
           && ! recordHelper.isCutting() && buttonsRest();
}

/** No button holds a press to handle, and a loop's launch is not held. A press leaves a timed point, which counts as a
    change of a parameter: until a value of the player's own changes, the buttons are as they were last seen. */
bool SamplePlayer::buttonsRest() noexcept
{
    if (const auto changes = getChangeOwner().get(); ! quietButtons.has_value() || quietButtons->changes != changes)
    {
        quietButtons.reset();

        for (const auto button : { PlayerParam::play, PlayerParam::launch })
            if (param (button).getParam()->getRealTimePoints().size() > 0)
                return false;

        for (int cue = 0; cue < numCues; ++cue)
            if (param (PlayerParam::firstCue + cue).getParam()->getRealTimePoints().size() > 0)
                return false;

        quietButtons = QuietButtons { changes, isOn (PlayerParam::launch) };
    }

    return ! (isLoop() && quietButtons->launchIsOn);
}

bool SamplePlayer::waitsForMeasure (bool isLoopOn, bool isLoopRunning) const noexcept
{
    if (! hasSamples())
        return false;

    return isLoop() ? isLoopOn : isTrack() && entryType != 0 && isLoopOn != isLoopRunning;
}

void SamplePlayer::mixOutputTo (juce::AudioBuffer<float>& destination) const
{
    if (! blockWasRendered || (shared->isSoloActive() && ! outNode.solo.isOn()))
        return;

    const auto numSamples = std::min (destination.getNumSamples(), voice.getOutput().getNumSamples());

    for (int channel = 0; channel < std::min (2, destination.getNumChannels()); ++channel)
        destination.addFrom (channel, 0, voice.getOutput(), channel, 0, numSamples);
}

//==============================================================================
void SamplePlayer::processInsetLoop (int numSamples)
{
    if (! isPlaying())
        return;

    if (valueOf (PlayerParam::sliceTrigger) <= 0.0f)
        return sliceAnchor.reset();

    auto position = getPlayPosition();
    const auto anchor = *(sliceAnchor = sliceAnchor.value_or (position));
    const auto bpm = getBPM();
    const auto secondsPerMeasure = bpm > 0.0f ? 240.0 / bpm : 2.0;
    const auto length = getWorkingSampleRate() * secondsPerMeasure * valueOf (PlayerParam::sliceLength);

    for (int i = 0; i < numSamples; ++i, position += 1.0)
        if (position < anchor || position >= anchor + length)
            queue ({ position = anchor, i, 1.0f });
}

void SamplePlayer::buildPlayRealTime()
{
    for (const auto button : { PlayerParam::play, PlayerParam::launch })
        takeTimedPoints (param (button), [this] (RealTimeCurve point) { launchChanged (point); });

    for (int cue = 0; cue < numCues; ++cue)
        takeTimedPoints (param (PlayerParam::firstCue + cue), [&] (RealTimeCurve point) { cueChanged (cue, point); });

    if (isLoop() && isOn (PlayerParam::launch))
    {
        const auto pressedAt = param (PlayerParam::launch).getParam()->getLastChangeTime();
        const auto heldMs = AudioThreadScope::millisecondsNow() - pressedAt;

        if (heldMs > longPressMs && heldMs < longPressExpiresMs)
            longPressRequest.trigger();
    }
}

void SamplePlayer::clearAfterLongPress()
{
    if (isLoading())
        showOnButton (PlayerParam::launch, false);
    else
        clear();
}

void SamplePlayer::dropTimedPoints()
{
    const auto drop = [this] (int button) { takeTimedPoints (param (button), [] (RealTimeCurve) {}); };
    drop (PlayerParam::play);
    drop (PlayerParam::launch);

    for (int cue = 0; cue < numCues; ++cue)
        drop (PlayerParam::firstCue + cue);
}

void SamplePlayer::launchChanged (RealTimeCurve point)
{
    const auto now = clockSeconds + point.time / getWorkingSampleRate();
    const auto before = std::exchange (lastTriggerSeconds, now);

    if (point.value == 0.0f)
        gateWasReleased = gateWasReleased || (playMode == PlayMode::Gate && hasSamples() && ! recording);
    else if (isLoop() && hasSamples() && before.has_value() && now - *before < doublePressSeconds)
        setStacking (! stacking, true);
    else
        launchPressed (point);
}

void SamplePlayer::launchPressed (RealTimeCurve press)
{
    if (recording)
    {
        triggerStopRecording();
    }
    else if (! hasSamples())
    {
        if (armToRec)
            recordRequest.trigger();
    }
    else if (stacking)
    {
        setStacking (false, true);
    }
    else if (isLoop())
    {
        toggleOnOff();
    }
    else if (isTrack() && isPlaying())
    {
        stop();
    }
    else
    {
        queueAtCue (0, press);
        focusRequest.trigger();
    }
}

void SamplePlayer::cueChanged (int cue, RealTimeCurve point)
{
    auto& button = param (PlayerParam::firstCue + cue);

    // The dispatcher will see this value too, and acts on it.
    if (point.value == button.getValue() || point.time < -latestCuePressSamples)
        return;

    if (point.value == 0.0f)
    {
        gateWasReleased = gateWasReleased || playMode == PlayMode::Gate;
    }
    else if (getCuePoint (cue) != unsetCue)
    {
        queueAtCue (cue, point);
    }
    else if (isPlaying())
    {
        pressCue (cue);
        button.sendChangeMessageSoon();
    }
}

void SamplePlayer::queueAtCue (int cue, RealTimeCurve press)
{
    const auto time = (int) press.time;
    queue ({ getCuePosition (cue) + std::max (0, -time), std::max (0, time), press.value });
    gateWasReleased = false;
}

void SamplePlayer::applyVelocities()
{
    if (playPoints.empty() || isLoop() || isTrack() || ! hasSamples())
        return;

    auto velocity = 0.0f;

    for (const auto& point : playPoints)
    {
        if (point.gain != 0.0f || playMode == PlayMode::Gate)
            velocity = point.gain;

        if (point.gain == 0.0f && playMode == PlayMode::Gate)
        {
            loopRunning = false;
            envelope.stopPlaying (true);
        }
    }

    if (velocity != 0.0f)
        setVelocity (velocity);
    else
        outNode.scaleVolumeTarget (velocityGain);
}

//==============================================================================
std::span<const float> SamplePlayer::buildFreqPath (int numSamples)
{
    // A scratch takes the player off the host's beat. Once "Resync" is off, as set and as modulated, setting it off
    // again in every block of the scratch would change nothing.
    if (const auto& resync = *param (PlayerParam::resync).getParam();
        isScratching() && (resync.getValue() != 0.0f || resync.getUnmodulatedValue() != 0.0f))
        set (PlayerParam::resync, 0.0f);

    // "Speed" is in semitones, and rarely moves.
    if (const auto semitones = valueOf (PlayerParam::speed); semitones != speedRatio.semitones)
        speedRatio = { semitones, std::exp2 (semitones / 12.0f) };

    speedRamp.setTargetValue (valueOf (PlayerParam::freq) * speedRatio.ratio);
    speedArray.resize ((size_t) numSamples);

    auto* linked = getLinkedTurntable();
    const auto* deckSpeeds = linked != nullptr && linked->getSpeedArray().size() == speedArray.size()
                                 ? linked->getSpeedArray().data()
                                 : nullptr;

    // A ramp at rest fills in its target, and that times each of the deck's speeds is one pass. A target of 1 leaves
    // them as they are, and they are read where the deck keeps them for its block.
    const auto rests = deckSpeeds != nullptr && ! speedRamp.isSmoothing();
    std::span<const float> speeds = speedArray;

    if (rests && speedRamp.getTargetValue() == 1.0f)
    {
        speeds = { deckSpeeds, speedArray.size() };
    }
    else if (rests)
    {
        juce::FloatVectorOperations::multiply (speedArray.data(), deckSpeeds, speedRamp.getTargetValue(), numSamples);
    }
    else
    {
        fillFromRamp (speedRamp, speedArray);

        if (deckSpeeds != nullptr)
            juce::FloatVectorOperations::multiply (speedArray.data(), deckSpeeds, numSamples);
    }

    currentSpeed.store (speedRamp.getCurrentValue(), std::memory_order_relaxed); // for display
    return speeds;
}

void SamplePlayer::buildOutput (const juce::AudioBuffer<float>& input)
{
    const auto numSamples = input.getNumSamples();
    recordBuffer (input);

    // While a loop is being cut, its points wait for it.
    const auto isCutting = recordHelper.isCutting();
    const auto canPlay = hasSamples() && ! recording && ! isCutting;

    if (! canPlay && ! isCutting)
        playPoints.clear();

    const auto wasPlaying = canPlay && isPlaying();
    const auto points = canPlay ? std::span<const PlayPoint> (playPoints) : std::span<const PlayPoint>();

    const auto speeds =
        wasPlaying || ! points.empty() ? buildFreqPath (numSamples) : std::span<const float> (speedArray);

    const auto samples = clip.read();
    voice.begin (numSamples, { canPlay ? &samples.getBuffer() : nullptr, speeds, isLoop() && loopRunning });

    // A loop that has waited for the host goes on where it stood.
    if (wasPlaying)
        voice.jumpTo (voice.getPosition());
    else
        voice.stop();

    for (const auto& point : points)
    {
        const auto offset = juce::jlimit (0, numSamples - 1, point.offset);

        if (offset < voice.getNumRendered() || (point.isRelative && ! isPlaying()))
            continue;

        voice.renderUntil (offset);

        // A roll wraps round the ends of a clip that is sounding, but must not bring back one that has run out.
        const auto target = point.position + (point.isRelative ? voice.getPosition() : 0.0);
        voice.jumpTo (point.isRelative && PosIsInSample() ? wrapPosition (target, samples.getNumSamples()) : target);
        setPlayState (SamplerState::Playing);
    }

    voice.renderUntil (numSamples);

    if (canPlay)
        playPoints.clear();
}
} // namespace spinroll
