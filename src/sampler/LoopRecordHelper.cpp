#include "sampler/LoopRecordHelper.h"

#include "dsp/AudioFiles.h"

namespace spinroll
{
int LoopTake::getLoopLength() const noexcept
{
    // Whole measures of what was played since the take began, never more than the recording holds: counted from the
    // clip's start, a take begun late in a measure would loop a measure that was never played.
    return measureLength * std::min (juce::roundToInt ((double) (end - start) / measureLength), end / measureLength);
}

juce::AudioBuffer<float> LoopTake::cut (juce::AudioBuffer<float> recording) const
{
    constexpr int fadesPerMeasure = 32;
    const auto fadeLength = measureLength / fadesPerMeasure;
    const auto length = getLoopLength(), loopStart = getLoopStart();
    const auto leadIn = std::min (loopStart, length);

    recording.setSize (2, end, true, true);
    recording.applyGainRamp (start, fadeLength, 0.0f, 1.0f);
    recording.applyGainRamp (end - fadeLength, fadeLength, 1.0f, 0.0f);

    juce::AudioBuffer<float> loop (2, length);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto* samples = recording.getReadPointer (channel, loopStart);
        loop.copyFrom (channel, 0, samples, length);
        loop.addFrom (channel, length - leadIn, samples - leadIn, leadIn);
        loop.addFrom (channel, 0, samples + length - 1, end - loopStart - length);
    }

    return loop;
}

LoopRecordHelper::LoopRecordHelper (ClipMemory& memoryToTend, juce::CriticalSection& lock)
    : memory (memoryToTend), replacementLock (lock)
{
}

void LoopRecordHelper::requestRoom() noexcept
{
    const auto doubled = 2 * std::min (memory.getCapacity(), maxDecodedSamples / 2);

    if (capacityWanted.exchange (doubled) != doubled)
        wakeUp.trigger();
}

void LoopRecordHelper::startCopy (const LoopTake& takeToCut) noexcept
{
    take = takeToCut;
    stage = Stage::waiting;
    wakeUp.trigger();
}

std::optional<LoopTake> LoopRecordHelper::finish() noexcept
{
    auto expected = Stage::done;
    return stage.compare_exchange_strong (expected, Stage::idle) ? std::optional (take) : std::nullopt;
}

void LoopRecordHelper::abandon() noexcept
{
    stage = Stage::idle;
    capacityWanted = 0;
}

void LoopRecordHelper::run()
{
    const juce::ScopedLock replacing (replacementLock);
    const auto hasCut = stage == Stage::waiting;

    try
    {
        if (hasCut)
            memory.replace (take.cut (memory.takeSnapshot().samples), take.getLoopLength());
        else
            memory.reserve (capacityWanted);
    }
    catch (const std::bad_alloc&)
    {
        // The take stays as it was recorded, and a recording ends where its memory does.
    }

    if (hasCut)
    {
        capacityWanted = 0;
        stage = Stage::done;
        sendChangeMessage();
    }
}
} // namespace spinroll
