// The deck's work on the audio thread: its speed, its slicer and the mix of its players.

#include "sampler/SamplePlayer.h"
#include "support/MidiCopy.h"
#include "support/RampFill.h"
#include "support/SteadyValues.h"
#include "turntable/CurveRun.h"
#include "turntable/Turntable.h"
#include "turntable/TurntableManager.h"
#include "turntable/TurntableMidiAdaptor.h"
#include "turntable/VinylAdaptor.h"

namespace spinroll
{
namespace
{
constexpr double speedFilterHz = 25.0, speedFilterQ = 0.35355;
constexpr double fullSensitivity = 200.0;
constexpr double brakeShareOfFriction = 0.1;
constexpr double windingSpeed = 4.0;
constexpr double snapDistance = 0.001;
constexpr float nearSpeedDistance = 0.05f;
constexpr size_t samplesPerHistoryValue = 32;
constexpr int samplesPerQueuedGain = 100;

/** The fader's gains at the positions of a block, worked out as runs ask for them: a run of one position is followed
    by more, so a moving fader's gains are worked out for many positions at once, whose long chains of dependent steps
    then overlap; a run that lasts asks for its one gain.
*/
class FaderGains
{
public:
    FaderGains (const CrossfaderShape& faderShape, int index, const float* faderPositions, int numPositions) noexcept
        : shape (faderShape), deckIndex (index), positions (faderPositions), size (numPositions)
    {
    }

    float at (int position) noexcept
    {
        if (position < first || position >= first + count)
        {
            // As far as the fader moves from here: where it comes to rest, the mix asks for no gain until it moves
            // again.
            first = position;
            count = 1;

            for (const auto end = std::min (chunk, size - position); count < end; ++count)
                if (positions[position + count] == positions[position + count - 1])
                    break;

            shape.getGains (deckIndex, { positions + position, (size_t) count }, { gains.data(), (size_t) count });
        }

        return gains[(size_t) (position - first)];
    }

private:
    static constexpr int chunk = 32;

    const CrossfaderShape& shape;
    const int deckIndex;
    const float* const positions;
    const int size;
    int first = 0, count = 0;
    std::array<float, chunk> gains {};
};
} // namespace

// Beside the mix, which asks it of every player in every block and can then have it inline.
bool Turntable::isLinked (const SamplePlayer& player) const noexcept
{
    return player.getLinkedTurntable() == this;
}

void Turntable::hold (DeckParam::Index index, float value)
{
    auto& held = param (index);

    if (held.getParam()->getUnmodulatedValue() == value && held.getParamValue() == value && ! held.isInverted()
        && ! held.isAutomating())
        held.noteUnchangedSet();
    else
        held.setParamValue (value);
}

void Turntable::setMouseScratching (bool isNowScratching)
{
    mouseScratching = isNowScratching;
    set (DeckParam::touch, isNowScratching ? 1.0f : 0.0f);
}

void Turntable::setMidiScratching (bool isNowScratching)
{
    if (midiScratching.exchange (isNowScratching) != isNowScratching)
        set (DeckParam::touch, isNowScratching ? 1.0f : 0.0f);
}

float Turntable::getBaseSpeed() const noexcept
{
    return isOn (DeckParam::play) ? std::exp2 (valueOf (DeckParam::playSpeed) / 12.0f) : 0.0f;
}

bool Turntable::isPlayingNearBaseSpeed() const noexcept
{
    return std::abs (lastSpeed - getBaseSpeed()) < nearSpeedDistance;
}

void Turntable::prepareToPlay_internal (double sampleRate, int blockSize)
{
    vinylAdaptor->prepareToPlay (sampleRate, blockSize);
    midiAdaptor->prepareToPlay (sampleRate, blockSize);

    mixBuffer.setSize (2, blockSize);
    inputCopy.setSize (2, blockSize);
    playerMidi.prepare();
    speedArray.reserve ((size_t) blockSize);
    gainCurve.reserve ((size_t) blockSize);
    outNode.volume.getParam()->getRealTimePoints().reserve (blockSize);

    speedRamp.reset (sampleRate, controlRampSeconds);
    gainRamp.reset (sampleRate, controlRampSeconds);
    speedFilter.design (sampleRate, speedFilterHz, speedFilterQ);
    speedFilter.reset();
}

void Turntable::processBlock (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    midiAdaptor->addDeviceMidi (midi, block.getNumSamples());
    InternalPlugin::processBlock (block, midi);
}

void Turntable::processBlock_internal (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    const auto numSamples = block.getNumSamples();
    vinylAdaptor->processBlock (block, midi);
    midiAdaptor->processMidi (midi, numSamples);

    // Looked at before it is taken, which spares a locked exchange in every block but the one after a resync.
    if (snapToNormalSpeed.load (std::memory_order_relaxed) && snapToNormalSpeed.exchange (false))
        speedRamp.setCurrentAndTargetValue (1.0);

    if (arriveAtNormalSpeed.load (std::memory_order_relaxed) && arriveAtNormalSpeed.exchange (false))
    {
        speedRamp.setCurrentAndTargetValue (1.0);
        speedFilter.settleOn (1.0f);
    }

    speedRamp.setTargetValue (calculateCurrentFreq());

    if (isScratching())
        hold (DeckParam::sync, 0.0f);

    buildFreqPath (numSamples);
    mixPlayers (block, midi);
}

double Turntable::calculateCurrentFreq()
{
    const double base = getBaseSpeed(), friction = valueOf (DeckParam::friction);
    const auto current = speedRamp.getCurrentValue();
    auto target = std::lerp (current, base, friction);

    if (mouseScratching)
    {
        target = isScratching() ? mouseScratch * valueOf (DeckParam::sensitivity) / fullSensitivity * base : 0.0;
    }
    else if (! enabled.isOn())
    {
        target = std::lerp (current, 0.0, brakeShareOfFriction * friction);
        hold (DeckParam::sync, 0.0f);
    }

    if (isOn (DeckParam::fastForward))
        target = windingSpeed;
    else if (isOn (DeckParam::rewind))
        target = -windingSpeed;

    // A brake's first steps are this small too, and must not be taken back: at the lowest friction the deck would
    // otherwise snap back to its speed and never stop.
    const auto isBraking = ! mouseScratching && ! enabled.isOn() && base != 0.0;
    return std::abs (base - target) < snapDistance && ! isBraking ? base : target;
}

void Turntable::buildFreqPath (int numSamples)
{
    speedArray.resize ((size_t) numSamples);

    // A ramp at rest into a filter settled on its target gives the filter's last output at every sample, which is
    // then filled in once.
    std::optional<float> heldSpeed;

    if (const auto target = static_cast<float> (speedRamp.getTargetValue());
        ! speedRamp.isSmoothing() && numSamples > 0 && speedFilter.isSettledOn (target))
    {
        heldSpeed = speedFilter.getOutput();
        std::ranges::fill (speedArray, *heldSpeed);
    }
    else
    {
        speedFilter.processRamp (speedRamp, speedArray);
    }

    if (const auto vinyl = vinylAdaptor->getFreqArray();
        vinylAdaptor->getType() != TimecodeReader::none && vinyl.size() == speedArray.size())
    {
        juce::FloatVectorOperations::multiply (speedArray.data(), vinyl.data(), numSamples);
        heldSpeed.reset();
    }

    if (const auto jog = midiAdaptor->getSpeedOffsets(); midiScratching && jog.size() == speedArray.size())
    {
        juce::FloatVectorOperations::add (speedArray.data(), jog.data(), numSamples);
        heldSpeed.reset();
    }

    recordSpeedHistory();
    checkSlip (numSamples);
    moveInset (heldSpeed);

    lastSpeed.store (speedArray.back(), std::memory_order_release);
    hold (DeckParam::freqTarget, speedArray.back());
}

void Turntable::recordSpeedHistory() noexcept
{
    for (size_t i = 0; i + samplesPerHistoryValue <= speedArray.size(); i += samplesPerHistoryValue)
    {
        speedHistory.push (speedArray[i]);
        speedQueue.push (juce::jlimit (-1.0f, 1.0f, speedArray[i] / (float) windingSpeed));
    }
}

void Turntable::checkSlip (int numSamples)
{
    if (std::abs (speedArray.front() - 1.0f) > nearSpeedDistance)
    {
        hold (DeckParam::sync, 0.0f);
        samplesNearNormalSpeed = 0;
    }
    else
    {
        samplesNearNormalSpeed += numSamples;
    }

    if (! isOn (DeckParam::slipMode) || isOn (DeckParam::sync) || isOn (DeckParam::sliceTrigger))
        return;

    const auto beat = shared->getTransport().getPpqPosition();
    const auto startsPairOfBeats = std::trunc (beat / 2.0) != std::trunc (std::exchange (lastBeat, beat) / 2.0);

    if (startsPairOfBeats && samplesNearNormalSpeed > shared->getMeasureLengthSamples() / 8)
        set (DeckParam::sync, 1.0f);
}

void Turntable::moveInset (std::optional<float> heldSpeed)
{
    const double window = sliceLength;
    auto sliceStart = slicePosition.load();
    auto position = sliceStart;

    // Without a slice nothing wraps, and the block's movement is a sum, in four running sums at once. Of one speed
    // throughout, each running sum is an exact multiple of it, as a float times a block's count of samples fits a
    // double's mantissa, and so is their total: the product.
    if (window == 0.0 && heldSpeed)
    {
        position += (double) *heldSpeed * (double) speedArray.size();
    }
    else if (window == 0.0)
    {
        std::array<double, 4> sums {};
        size_t i = 0;

        for (; i + sums.size() <= speedArray.size(); i += sums.size())
            for (size_t lane = 0; lane < sums.size(); ++lane)
                sums[lane] += speedArray[i + lane];

        for (; i < speedArray.size(); ++i)
            sums[0] += speedArray[i];

        position += (sums[0] + sums[1]) + (sums[2] + sums[3]);
    }

    for (size_t i = 0; i < speedArray.size() && window != 0.0; ++i)
    {
        position += speedArray[i];

        if (window == 0.0 || (position >= 0.0 && position < window))
            continue;

        const auto jump = position < 0.0 ? window : -window;
        position += jump;

        // The jump is relative: a player moves on within the block, so a position read at its start would be stale by
        // the sample at which the window wraps.
        forEachLinkedPlayer ([&] (SamplePlayer& player)
                             { player.jumpBy (jump * player.valueOf (PlayerParam::tempo), (int) i); });
    }

    auto measureStart = measurePosition.load();
    auto measure = measureStart + (float) ((position - sliceStart) / getMeasureLength());

    if (measure >= 1.0f)
        measure -= 1.0f;

    // A position that the message thread has set meanwhile wins.
    slicePosition.compare_exchange_strong (sliceStart, position);
    measurePosition.compare_exchange_strong (measureStart, measure);
}

void Turntable::mixPlayers (juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi)
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = std::min (2, block.getNumChannels());
    mixBuffer.setSize (2, numSamples, false, false, true);
    inputCopy.setSize (2, numSamples, false, false, true);
    mixBuffer.clear();

    if (numChannels == 0)
        return;

    playerMidi.start();

    forEachLinkedPlayer (
        [&] (SamplePlayer& player)
        {
            for (int channel = 0; channel < 2; ++channel)
                inputCopy.copyFrom (channel, 0, block, channel % numChannels, 0, numSamples);

            player.processBlock (inputCopy, playerMidi.next (midi));
            player.mixOutputTo (mixBuffer);
        });

    if (! flatGain)
        gainCurve.resize ((size_t) numSamples, gainCurve.empty() ? 1.0f : gainCurve.back());

    // Players that all rest leave the mix cleared, and silence under any gain is silence.
    if (mixBuffer.hasBeenCleared())
    {
        for (int channel = 0; channel < numChannels; ++channel)
            block.clear (channel, 0, numSamples);

        return;
    }

    // A flat gain multiplies each sample as a curve of that one value would.
    for (int channel = 0; channel < numChannels; ++channel)
        if (flatGain)
            juce::FloatVectorOperations::multiply (block.getWritePointer (channel), mixBuffer.getReadPointer (channel),
                                                   *flatGain, numSamples);
        else
            juce::FloatVectorOperations::multiply (block.getWritePointer (channel), mixBuffer.getReadPointer (channel),
                                                   gainCurve.data(), numSamples);
}

bool Turntable::gainQueueStaysFull() noexcept
{
    // Only a reader makes room, which the queues count for all of them: while the count stands, a full queue would
    // take none of the gains.
    const auto roomMade = LockFreeQueue::getRoomMade();

    if (fullGainQueueSeenAt == roomMade)
        return true;

    fullGainQueueSeenAt.reset();

    if (! gainQueue.isFull())
        return false;

    fullGainQueueSeenAt = roomMade;
    return true;
}

void Turntable::buildVolumeCurve (const float* crossfader, int numSamples)
{
    const auto shape = manager != nullptr ? manager->getCrossfaderShape() : CrossfaderShape();
    const auto index = getIndex();
    const auto* volumeDb = outNode.volume.getParam()->buildAutomationCurve (numSamples, (int) getWorkingSampleRate());
    const auto queuesGains = ! gainQueueStaysFull();
    auto faderGain = 0.0f, volumeGain = 0.0f, lastQueued = 0.0f;

    // The ramp is stepped in a copy, which stays in registers: the curve's stores might otherwise overwrite its fields.
    auto ramp = gainRamp;

    // At rest, with one fader position and one volume throughout and no fade under way, the curve is flat, and is kept
    // as its one value: a block whose players all rest never reads it.
    const auto isSteady = [numSamples] (const float* values) {
        return numSamples > 0 && holdsOneValue ({ values, (size_t) numSamples });
    };

    const auto isOneRun = isSteady (crossfader) && isSteady (volumeDb);
    FaderGains faderGains (shape, index, crossfader, numSamples);

    if (isOneRun)
    {
        ramp.setTargetValue (faderGain = faderGains.at (0));

        if (! ramp.isSmoothing())
        {
            flatGain = ramp.getTargetValue() * juce::Decibels::decibelsToGain (volumeDb[0]);

            for (int i = 0; i < numSamples && queuesGains; i += samplesPerQueuedGain)
                gainQueue.push (juce::jmap (faderGain, -0.9f, 0.9f));

            gainRamp = ramp;
            return;
        }
    }

    // In runs of one fader position and one volume: the gain changes only while the ramp moves, and is queued where it
    // changes and every samplesPerQueuedGain samples.
    flatGain.reset();
    gainCurve.resize ((size_t) numSamples);

    for (int start = 0, end = 0; start < numSamples; start = end)
    {
        if (start == 0 || crossfader[start] != crossfader[start - 1])
            ramp.setTargetValue (faderGain = faderGains.at (start));

        if (start == 0 || volumeDb[start] != volumeDb[start - 1])
            volumeGain = juce::Decibels::decibelsToGain (volumeDb[start]);

        end = isOneRun ? numSamples : endOfRun (crossfader, volumeDb, start, numSamples);

        auto i = start;

        for (; i < end && ramp.isSmoothing(); ++i)
            gainCurve[(size_t) i] = ramp.getNextValue() * volumeGain;

        std::fill (gainCurve.begin() + i, gainCurve.begin() + end, ramp.getTargetValue() * volumeGain);

        if (! queuesGains)
            continue;

        const auto queued = juce::jmap (faderGain, -0.9f, 0.9f);

        if (std::exchange (lastQueued, faderGain * volumeGain) != faderGain * volumeGain
            || start % samplesPerQueuedGain == 0)
            gainQueue.push (queued);

        for (auto due = (start / samplesPerQueuedGain + 1) * samplesPerQueuedGain; due < end;
             due += samplesPerQueuedGain)
            gainQueue.push (queued);
    }

    gainRamp = ramp;
}
} // namespace spinroll
