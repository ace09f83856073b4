#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** A stereo buffer whose length follows the tempo, inside room that was reserved beforehand.

    A change of length keeps the samples that still fit and zeroes the rest. It allocates only when it outgrows the
    room, and then takes twice what it needs. For one thread at a time.
*/
class ElasticBuffer
{
public:
    static constexpr int numChannels = 2;

    /** Allocates, and leaves the buffer without samples. */
    void reserve (int capacity);

    juce::AudioBuffer<float>& setLength (int length);
    int getLength() const noexcept { return samples.getNumSamples(); }

    /** setLength(), with every sample zeroed. */
    juce::AudioBuffer<float>& getSilence (int length);

    juce::AudioBuffer<float>& get() noexcept { return samples; }
    const juce::AudioBuffer<float>& get() const noexcept { return samples; }

private:
    juce::AudioBuffer<float> storage { numChannels, 0 };
    juce::AudioBuffer<float> samples; ///< refers to the start of the storage
};

} // namespace spinroll
