#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** Overwrites a ring from writeIndex on with a block under a linear gain ramp, wrapping as often as needed.

    Any index is folded into the ring. The last sample gets one step short of endGain. Channels that only one of the
    buffers has are left alone. Allocates nothing.
*/
void CopyToCircularBuffer (juce::AudioBuffer<float>* ring, int writeIndex, const juce::AudioBuffer<float>* block,
                           float startGain = 1.0f, float endGain = 1.0f) noexcept;

/** Fills a block from a ring, from readIndex on, wrapping as often as needed. An index outside the ring copies
    nothing. Allocates nothing.
*/
void CopyFromCircularBuffer (juce::AudioBuffer<float>* block, const juce::AudioBuffer<float>* ring,
                             int readIndex) noexcept;

/** As CopyToCircularBuffer(), but adds to what the ring holds. */
void addToRing (juce::AudioBuffer<float>& ring, int writeIndex, const juce::AudioBuffer<float>& block, float startGain,
                float endGain) noexcept;

/** Adds to a block from a ring, under a linear gain ramp. Any index is folded into the ring. Allocates nothing. */
void addFromRing (juce::AudioBuffer<float>& block, const juce::AudioBuffer<float>& ring, int readIndex,
                  float startGain = 1.0f, float endGain = 1.0f) noexcept;

} // namespace spinroll
