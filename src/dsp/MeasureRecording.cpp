#include "dsp/MeasureRecording.h"

#include "dsp/CircularBuffer.h"
#include "dsp/Interpolation.h"

namespace spinroll
{

namespace
{
constexpr int numChannels = 2;

void resizeAndZero (juce::AudioBuffer<float>& buffer, int length)
{
    buffer.setSize (numChannels, length, false, true, true);
    buffer.clear();
}
} // namespace

void MeasureRecording::prepare (int length, int capacity)
{
    juce::AudioBuffer<float> fresh (numChannels, std::max (length, capacity));
    resizeAndZero (fresh, length);

    const juce::ScopedLock guard (lock);
    std::swap (measureBuffer, fresh);
    measureWritePos = 0;
}

void MeasureRecording::writeAt (juce::int64 position, int length, const juce::AudioBuffer<float>& block)
{
    if (length <= 0)
        return;

    const juce::ScopedLock guard (lock);

    if (measureBuffer.getNumSamples() != length)
        resizeAndZero (measureBuffer, length);

    measureWritePos = wrapIndex (position, length);
    append (block);
}

void MeasureRecording::append (const juce::AudioBuffer<float>& block)
{
    const juce::ScopedLock guard (lock);

    if (measureBuffer.getNumSamples() == 0)
        return;

    CopyToCircularBuffer (&measureBuffer, measureWritePos, &block);
    measureWritePos = wrapIndex (measureWritePos + block.getNumSamples(), measureBuffer.getNumSamples());
}

void MeasureRecording::reset() noexcept
{
    const juce::ScopedLock guard (lock);
    measureWritePos = 0;
    measureBuffer.clear();
}

bool MeasureRecording::isComplete (int start, int numSamples) const noexcept
{
    const juce::ScopedLock guard (lock);
    const int length = measureBuffer.getNumSamples();
    return length > 0 && wrapIndex (measureWritePos - start, length) >= numSamples;
}

int MeasureRecording::readMono (int start, std::span<float> destination) const noexcept
{
    const juce::ScopedLock guard (lock);
    const int length = measureBuffer.getNumSamples();

    if (length == 0)
        return 0;

    const auto* left = measureBuffer.getReadPointer (0);
    const auto* right = measureBuffer.getReadPointer (1);
    int index = wrapIndex (start, length);

    for (auto& sample : destination)
    {
        sample = 0.5f * (left[index] + right[index]);
        index = index + 1 < length ? index + 1 : 0;
    }

    return length;
}

} // namespace spinroll
