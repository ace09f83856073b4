// Recording a new clip, stacking layers on one, and snapshots of the live input.

#include "sampler/SamplePlayer.h"
#include "support/AudioThreadScope.h"
#include "turntable/MeterPhase.h"
#include "turntable/ScratchableStream.h"

namespace spinroll
{
namespace
{
/** The memory that a recording starts with. It is doubled whenever half of it is used. */
constexpr double reservedSeconds = 120.0;

// The fade moves by this much for each clip sample written, so a layer takes 1000 of them to come
// in or to go out.
constexpr float stackFadeStep = 0.001f;
constexpr int snapshotMeasures = 4;

// Linear interpolation: position 2.25 gives three quarters of sample 2 and one quarter of sample
// 3. Past the end the last sample is held. Needs at least one sample and a position that is not
// negative. NaN and infinity become silence, since a stacked clip would carry them into each later
// layer.
float readBetweenSamples (const float* samples, int numSamples, double position) noexcept
{
    const auto index = std::min ((int) position, numSamples - 1);
    const auto sample =
        std::lerp (samples[index], samples[std::min (index + 1, numSamples - 1)], (float) (position - index));
    return std::isfinite (sample) ? sample : 0.0f;
}
} // namespace

void SamplePlayer::recordNewClip()
{
    // The memory is allocated before the locks below are taken, so that the audio block does not
    // wait for it. At 48 kHz the reserve is 5,760,000 samples, unless four measures are longer.
    const auto measure = getMeasureLength();
    const auto capacity = std::max (4 * measure, (int) (reservedSeconds * getWorkingSampleRate()));
    juce::AudioBuffer<float> memory (2, capacity);
    // JUCE leaves a new buffer's contents undefined. Only the first measure is cleared, as that is
    // the length handed to the clip below.
    memory.clear (0, measure);

    const ScopedReplacement replacement (*this);
    clip.clear();
    clip.getMemory().replace (std::move (memory), measure);
    set (PlayerParam::measureLengthBase, 1.0f);
    resetSpeeds();
    showOnButton (PlayerParam::record, true);

    const TransportGuard guard (transportLock);
    // Left empty until the first block arrives, because appendToRecording reads the host's place
    // in the measure there.
    takeStart.reset();
    writePosition = 0.0;
    loopOn = loopRunning = isLoop();
    recording = true;
    focusRequest.trigger();
    sendChangeMessageSoon();
}

// Called by buildOutput before the voice renders. A layer goes on after stacking has ended, until
// its fade reaches 0. During a cut nothing is written, but the position still counts, because
// recordFinished works out from it where the loop has to play.
void SamplePlayer::recordBuffer (const juce::AudioBuffer<float>& input)
{
    if (! hasSamples())
        return;

    if (recording)
        appendToRecording (input);
    else if (recordHelper.isCutting())
        writePosition = writePosition + input.getNumSamples();
    else if (stacking || stackFade > 0.0f)
        stackLayer (input);
}

void SamplePlayer::appendToRecording (const juce::AudioBuffer<float>& input)
{
    auto& memory = clip.getMemory();
    const auto measure = getMeasureLength();
    const auto numSamples = input.getNumSamples();

    // A loop is written at its place in the host's measure, so that it comes back in time.
    if (! takeStart.has_value())
    {
        // If the host stands 30000 samples into a measure, the take starts at 30000 and the
        // silence cleared by recordNewClip stays in front of it.
        takeStart = isLoop() ? (int) getHostSampleInMeasure() : 0;
        recordStartOffset = isLoop() ? (int) wrapPosition (*takeStart - shared->getBlockSize(), measure) : 0;
        writePosition = *takeStart;
    }

    const auto start = (int) writePosition, end = start + numSamples;

    // The length grows by whole measures and stays at least one sample beyond the block's end. If
    // it cannot grow, this block is dropped and the take ends at the previous one.
    while (memory.getNumSamples() <= end)
        if (! memory.setLength (memory.getNumSamples() + measure))
            return stopRecording();

    if (end > memory.getCapacity() / 2)
        recordHelper.requestRoom();

    memory.edit ({ start, end },
                 [&] (juce::AudioBuffer<float>& samples)
                 {
                     // A mono input is written to both channels. The modulo needs an input with at
                     // least one channel, which processBlock_internal has checked.
                     for (int channel = 0; channel < 2 && end <= samples.getNumSamples(); ++channel)
                         std::transform (input.getReadPointer (channel % input.getNumChannels()),
                                         input.getReadPointer (channel % input.getNumChannels()) + numSamples,
                                         samples.getWritePointer (channel, start),
                                         [] (float sample) { return std::isfinite (sample) ? sample : 0.0f; });
                 });

    // Counts measures from 1, including the one under way: 200000 samples into the take, with
    // measures of 96000, gives 3.
    set (PlayerParam::measureLengthBase, (float) ((start - *takeStart) / measure + 1));
    writePosition = end;
}

void SamplePlayer::stackLayer (const juce::AudioBuffer<float>& input)
{
    // The input is stretched by the tempo: from 10.5 at tempo 1.5, 512 input samples lead to
    // 778.5, so 768 samples are written from index 10. The fraction stays in the write position,
    // and the next block starts at 778 without gap or overlap. At tempo 0 the count is 0, so the
    // division by tempo is not reached.
    const double length = getClipLength(), tempo = valueOf (PlayerParam::tempo);
    const auto from = wrapPosition (writePosition, length), to = from + tempo * input.getNumSamples();
    const auto first = (int) from, count = (int) to - first;
    const auto oldShare = valueOf (PlayerParam::stackDecay);

    const auto overdub = [&] (juce::AudioBuffer<float>& samples)
    {
        for (int i = 0; i < count && samples.getNumSamples() > 0; ++i)
        {
            // With a decay of 0.8 and the fade at 0.5, the old sample keeps 0.9 of its level and
            // the new one enters at 0.5. At 0 the clip is left as it was.
            stackFade = juce::jlimit (0.0f, 1.0f, stackFade + (stacking ? stackFadeStep : -stackFadeStep));

            for (int channel = 0; channel < 2; ++channel)
            {
                const auto* source = input.getReadPointer (channel % input.getNumChannels());
                auto& sample = samples.getWritePointer (channel)[(first + i) % samples.getNumSamples()];
                // The old layer's share follows the fade out too: coming back to full level at once would click.
                sample = std::lerp (1.0f, oldShare, stackFade) * sample
                         + stackFade * readBetweenSamples (source, input.getNumSamples(), i / tempo);
            }
        }
    };

    clip.getMemory().edit ({ first, first + count }, overdub);
    stackHasWrapped = to >= length;
    writePosition = wrapPosition (to, length);
}

void SamplePlayer::triggerStopRecording()
{
    const TransportGuard guard (transportLock);

    if (stacking)
    {
        endRecordingAndStacking();
    }
    else if (recording && isLoop())
    {
        // A loop's take is not ended here: recording stays on, and blocks are still appended until
        // stopRecording runs.
        stopPending = true;
        setPlayState (SamplerState::StopRecordPending);
    }
    else if (recording)
    {
        stopRecording();
    }
}

// Ends the take, on request or when the memory cannot grow. A loop with a usable length goes to
// the record helper and is completed by recordFinished; anything else stops at once.
void SamplePlayer::stopRecording()
{
    const LoopTake take { takeStart.value_or (0), (int) writePosition, getMeasureLength() };
    const auto loopLength = isLoop() ? take.getLoopLength() : 0;

    if (loopLength > 0)
    {
        // The part of a measure that the take runs past a bar line, as a share of the loop: an end
        // at 216000, measures of 96000 and a loop of 192000 give 24000 / 192000 = 0.125.
        const auto overlap = (float) (take.end % take.measureLength) / (float) loopLength;
        loopIn.setParamValue (overlap);
        loopOut.setParamValue (overlap);
        recordHelper.startCopy (take);
    }
    else
    {
        // The length has grown in whole measures, so the unused rest is trimmed off.
        if (! isLoop())
            clip.getMemory().setLength (std::min (take.end, clip.getNumSamples()));

        stopPending = loopOn = loopRunning = false;
        setPlayState (SamplerState::Stopped);
    }

    recording = false;
    showOnButton (PlayerParam::record, false);
    sendChangeMessageSoon();

    // While a loop is being cut the wish to stack stays pending, and recordFinished takes it up.
    if (loopLength == 0 && std::exchange (stackPending, false) && hasSamples())
        setStacking (true, true);
}

void SamplePlayer::recordFinished()
{
    const TransportGuard guard (transportLock);
    const auto take = recordHelper.finish();

    if (! take.has_value())
        return;

    set (PlayerParam::tempo, 1.0f);
    syncPitch();
    set (PlayerParam::measureLengthBase, (float) (take->getLoopLength() / take->measureLength));
    setLooping (true);
    stopPending = false;
    loopRunning = true;

    // The write position has kept counting during the cut, so this is where the host stands now.
    const auto position = wrapPosition (writePosition - take->getLoopStart(), take->getLoopLength());
    // With the write position at 250000, a loop start of 30000 and a length of 192000, playing
    // goes on at 28000. This comes before setStacking, which takes the play position as its write
    // position.
    voice.setPosition (position);
    setPlayState (SamplerState::Playing);

    if (std::exchange (stackPending, false))
        setStacking (true, true);

    sendChangeMessageSoon();
}

// Takes no lock: the callers hold the transport's. The stack fade is left alone, so that a layer
// under way still fades out in the blocks that follow.
void SamplePlayer::endRecordingAndStacking()
{
    if (playState == SamplerState::StopRecordPending)
        setPlayState (SamplerState::Stopped);

    recording = stacking = false;
    stopPending = stackPending = false;
    showOnButton (PlayerParam::record, false);
    showOnButton (PlayerParam::stack, false);
    sendChangeMessageSoon();
}

void SamplePlayer::setStacking (bool on, bool fromPlayPosition)
{
    // An empty clip gets one measure to stack on, but not from the audio thread, where stacking
    // then stays off.
    if (on && clip.getNumSamples() == 0 && ! clip.isLoading() && ! AudioThreadScope::isActive())
        setClipLength (getMeasureLength(), true);

    const TransportGuard guard (transportLock);

    // Only the latest wish is kept, so switching off again before the take is ready cancels it.
    if (recording || recordHelper.isCutting())
    {
        stackPending = on;
        return;
    }

    stacking = on && hasSamples();
    stopPending = stackHasWrapped = false;

    if (stacking)
    {
        if (fromPlayPosition)
            writePosition = getPlayPosition();

        loopOn = loopRunning = true;
    }

    showOnButton (PlayerParam::record, stacking);
    showOnButton (PlayerParam::stack, stacking);
    sendChangeMessageSoon();
}

// Puts the stream's audio around its head into a new clip and plays on from the middle. With
// measures of 96000 the clip has 384000 samples and its middle is 192000.
void SamplePlayer::takeSnapshot (const ScratchableStream& stream, ScratchableStream::Head around)
{
    const auto length = snapshotMeasures * getMeasureLength(), middle = length / 2;
    juce::AudioBuffer<float> samples (2, length);
    samples.clear();

    // Held to the end, so that no other thread's clip gets this one's layer.
    const juce::ScopedLock replacing (replacementLock);
    auto numAhead = 0;
    {
        const ScopedReplacement replacement (*this);
        clip.clear();
        numAhead = stream.copyAudioTo (samples, middle, around);
        clip.getMemory().replace (std::move (samples), length);
    }

    const TransportGuard guard (transportLock);

    // What the stream does not yet hold ahead of the middle is stacked from the live input: with
    // 50000 samples ahead, writing starts at 242000. The pending stop is set last because
    // setStacking resets it.
    if (numAhead < length - middle)
    {
        writePosition = middle + numAhead;
        setStacking (true, false);
        stopPending = true;
    }

    play (middle, 1.0f, false);
    sendChangeMessageSoon();
}
} // namespace spinroll
