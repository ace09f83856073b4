#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <span>
#include <vector>

namespace spinroll
{

/** Fills `output` from `input` through a fresh JUCE interpolator that moves `ratio` input samples per output sample.

    Silence follows the input's end. The work is done in chunks, and stops early when the calling thread is asked to
    exit. Allocates, so not for the audio thread.
*/
template <typename Interpolator>
void interpolateInChunks (std::span<const float> input, std::span<float> output, double ratio, size_t chunkLength)
{
    constexpr size_t roundingMargin = 2;

    Interpolator interpolator;
    std::vector<float> padded;

    while (! output.empty() && ! juce::Thread::currentThreadShouldExit())
    {
        const size_t count = std::min (chunkLength, output.size());
        padded.assign (static_cast<size_t> (ratio * static_cast<double> (count)) + roundingMargin, 0.0f);
        std::copy_n (input.begin(), std::min (padded.size(), input.size()), padded.begin());

        const int numUsed = interpolator.process (ratio, padded.data(), output.data(), static_cast<int> (count));
        input = input.subspan (std::min (static_cast<size_t> (numUsed), input.size()));
        output = output.subspan (count);
    }
}

} // namespace spinroll
