#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

/** Makes the destination a copy of the source, in the storage that it has if that is enough.
    Several times faster than AudioBuffer::makeCopyOf(), which goes sample by sample.
*/
inline void copyBlock (juce::AudioBuffer<float>& destination, const juce::AudioBuffer<float>& source)
{
    destination.setSize (source.getNumChannels(), source.getNumSamples(), false, false, true);

    if (source.hasBeenCleared())
        return destination.clear();

    for (int channel = 0; channel < source.getNumChannels(); ++channel)
        std::copy_n (source.getReadPointer (channel), source.getNumSamples(), destination.getWritePointer (channel));
}

} // namespace spinroll
