// How the player follows the host's tempo and measures.

#include "sampler/SamplePlayer.h"
#include "turntable/MeterPhase.h"
#include "turntable/Turntable.h"

namespace spinroll
{
namespace
{
constexpr double assumedBpm = 120.0;
constexpr double slowestLikelyBpm = 80.0;

/** The tempo at which so many samples are one measure of four beats. */
double getBpmOfOneMeasure (double numSamples, double sampleRate) noexcept
{
    return 240.0 * std::floor (sampleRate) / numSamples;
}

/** True when a position on a circle has passed a mark by no more than the window. */
bool hasJustPassed (double position, double mark, double window, double circle) noexcept
{
    // A position worked out from the host's beats may fall a rounding error short of its sample.
    constexpr double allowance = 0.5;
    return wrapPosition (position - mark + allowance, circle) <= window + allowance;
}
} // namespace

double SamplePlayer::getHostSampleInMeasure() const
{
    const auto measure = getMeasureLength();
    return wrapPosition (std::round (CalculateMeterPercentage (shared->getTransport().getPosition()) * measure),
                         measure);
}

double SamplePlayer::calculateSyncTempo() const
{
    if (playMode == PlayMode::Track)
        return shared->getTransport().getBpm() / assumedBpm;

    if (! isLoop() || ! hasSamples() || recording)
        return 1.0;

    const auto* linked = getLinkedTurntable();
    const auto deckSemitones = linked != nullptr ? linked->valueOf (DeckParam::playSpeed) : 0.0f;
    const auto loopLength = (double) getMeasureLength() * valueOf (PlayerParam::measureLengthBase);
    return getClipLength() / loopLength * std::exp2 (deckSemitones / 12.0);
}

void SamplePlayer::resync()
{
    if (isLoadingOrSaving() || isOn (PlayerParam::resync))
        return;

    set (PlayerParam::resync, 1.0f);
    set (PlayerParam::freq, 1.0f);
    set (PlayerParam::speed, 0.0f);
    syncPitch();

    if (! hasSamples() || recording || ! hasPlayHead())
        return;

    set (PlayerParam::tempo, (float) (isTrack() ? shared->getTransport().getBpm() / assumedBpm : calculateSyncTempo()));

    if (isLoop())
        syncPosition();
}

void SamplePlayer::syncPosition()
{
    if (hasSamples() && isOn (PlayerParam::syncLock) && ! isTrack())
        resetSlipPosToMaster();
}

void SamplePlayer::checkSyncing()
{
    if (isOn (PlayerParam::syncPosition) && slipTarget != getPlayPosition())
        set (PlayerParam::resync, 0.0f);
}

void SamplePlayer::resetSlipPosToMaster()
{
    const auto& transport = shared->getTransport();
    const auto loopBeats = (double) transport.getSignatureNumerator() * valueOf (PlayerParam::measureLengthBase);

    // A loop without beats has no place in the host's: a remainder of a division by 0 is not a number.
    slipTarget = isLoop() && loopBeats > 0.0
                     ? std::round (wrapPosition (transport.getPpqPosition(), loopBeats) / loopBeats * getClipLength())
                     : 0.0;
}

void SamplePlayer::skipToMeasurePos (float fraction)
{
    const double measure = getMeasureLength();
    slipTarget = std::trunc ((std::trunc (getPlayPosition() / measure) + fraction) * measure);
}

void SamplePlayer::adjustFreqToGetTo (int target)
{
    constexpr float secondsToArrive = 0.1f, jumpAboveSpeed = 32.0f, fastestAfterJump = 4.0f, fastestScrub = 16.0f;
    const auto speed = (float) (target - getPlayPosition()) / (secondsToArrive * getWorkingSampleRate());
    const auto jumps = std::abs (speed) > jumpAboveSpeed;
    const auto limit = jumps ? fastestAfterJump : fastestScrub;
    set (PlayerParam::freq, juce::jlimit (-limit, limit, speed));

    if (jumps)
        play (target, 1.0f, false);
}

float SamplePlayer::getBPM() const noexcept
{
    constexpr double fastestBpm = 200.0;
    const auto length = getClipLength();

    if (isTrack())
        return 0.0f;

    if (length == 0)
        return (float) assumedBpm;

    auto bpm = getBpmOfOneMeasure (length, shared->getSampleRate());

    while (bpm < slowestLikelyBpm)
        bpm *= 2.0;

    while (bpm > fastestBpm)
        bpm /= 2.0;

    return (float) bpm;
}

void SamplePlayer::setToLikelyLoopLength (double lengthInSamples)
{
    constexpr double fastestBpm = 180.0;
    const auto length = lengthInSamples > 0.0 ? lengthInSamples : getClipLength();

    if (length <= 0.0)
        return;

    const auto bpmOfOneMeasure = getBpmOfOneMeasure (length, getWorkingSampleRate());
    auto measures = 1.0;

    while (bpmOfOneMeasure * measures < slowestLikelyBpm)
        measures *= 2.0;

    while (bpmOfOneMeasure * measures > fastestBpm)
        measures /= 2.0;

    set (PlayerParam::measureLengthBase, (float) measures);
    loopIn.setParamValue (0.0f);
    loopOut.setParamValue (1.0f);
}

void SamplePlayer::setSyncedLength (float measures)
{
    if (measures == 0.0f || ! hasPlayHead())
        return;

    // The parameter's listener calls this with the value that it now holds. A range from a damaged file may store a
    // value other than the one set, and setting it again would start the round once more, for ever.
    if (auto& length = param (PlayerParam::measureLengthBase); length.getParamValue() != measures)
        length.setParamValue (measures);

    if (isOn (PlayerParam::syncLock))
        resync();
}

void SamplePlayer::calculateLoopRepeats()
{
    constexpr double longestStretch = 1.7;

    if (! hasSamples())
        return;

    auto measures = 1.0;

    while (getClipLength() / measures >= longestStretch * getMeasureLength())
        measures *= 2.0;

    setSyncedLength ((float) measures);
}

double SamplePlayer::getCurrentPlayLength() const
{
    return hasPlayHead() ? (double) getClipLength() / getMeasureLength() / valueOf (PlayerParam::tempo)
                         : valueOf (PlayerParam::measureLengthBase);
}

double SamplePlayer::calculateEntryMeterPerc() const
{
    return std::fmod ((double) valueOf (PlayerParam::measureLengthBase) * loopIn.getParamValue(), 1.0);
}

//==============================================================================
void SamplePlayer::checkRollovers (int numSamples)
{
    constexpr double overlapInMeasures = 1.0 / 16.0;
    // At least a block wide: the host moves a whole block whatever the player's speed, and a slower player's narrower
    // window could step over its measure point and never stop or enter.
    const auto window = std::max (1.0f, valueOf (PlayerParam::freq)) * (double) numSamples;

    // The recording runs on a little past its measure, to have something to fold over its start.
    if (recording && stopPending && takeStart.has_value())
        if (const auto measure = getMeasureLength();
            hasJustPassed (getHostSampleInMeasure(), recordStartOffset + measure * overlapInMeasures, window, measure))
            stopRecording();

    if (stacking && stopPending && (stackHasWrapped || writePosition > getClipLength()))
    {
        stopPending = false;
        setStacking (false, true);
    }

    if (recording || recordHelper.isCutting() || ! hasSamples())
        return;

    checkEntry (window);
    checkExit (window);
}

/** Only a launched loop that is not under way yet, or a track whose loop is to start or end, has an entry to wait for:
    for any other player, the host's place in its measure is not worked out. */
void SamplePlayer::checkEntry (double window)
{
    const auto loops = isLoop();
    const auto launchesLoop = loops && loopOn && ! (loopRunning && isPlaying());
    const auto turnsTrackLoop = ! loops && isTrack() && entryType != 0 && loopOn != loopRunning;

    if (! (launchesLoop || turnsTrackLoop))
        return;

    const auto measure = getMeasureLength();
    const auto hostSample = getHostSampleInMeasure();
    const auto isAtEntry = hasJustPassed (hostSample, calculateEntryMeterPerc() * measure, window, measure);

    if (launchesLoop && (isAtEntry || entryType == 0))
    {
        loopRunning = true;

        if (entryType != 0)
        {
            slipTarget = hostSample;
            resync();
        }

        queue ({ slipTarget, 0, 1.0f });
        sendChangeMessageSoon();
    }
    else if (turnsTrackLoop && isAtEntry)
    {
        loopRunning = loopOn;

        if (loopRunning)
            slipTarget = getClipLength() * (double) loopIn.getParamValue();
        else
            envelope.stopPlaying (true);

        sendChangeMessageSoon();
    }
}

void SamplePlayer::checkExit (double window)
{
    if (! isLoop() || ! isPlaying() || ! loopRunning || loopOn)
        return;

    const double length = getClipLength();
    const auto exitPoint = wrapPosition (std::floor (length * loopOut.getParamValue()), length);

    if (hasJustPassed (getPlayPosition(), exitPoint, window, entryType == 1 ? getMeasureLength() : length))
        stop();
}
} // namespace spinroll
