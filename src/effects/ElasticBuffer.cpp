#include "effects/ElasticBuffer.h"

namespace spinroll
{

void ElasticBuffer::reserve (int capacity)
{
    storage.setSize (numChannels, std::max (capacity, 1));
    storage.clear(); // Touches the pages, so that the audio thread does not have to fault them in.
    samples.setDataToReferTo (storage.getArrayOfWritePointers(), numChannels, 0);
}

juce::AudioBuffer<float>& ElasticBuffer::setLength (int length)
{
    const int oldLength = getLength();

    if (length == oldLength)
        return samples;

    if (length > storage.getNumSamples())
        storage.setSize (numChannels, 2 * length, true);

    samples.setDataToReferTo (storage.getArrayOfWritePointers(), numChannels, length);

    if (length > oldLength)
        samples.clear (oldLength, length - oldLength);

    return samples;
}

juce::AudioBuffer<float>& ElasticBuffer::getSilence (int length)
{
    setLength (length).clear();
    return samples;
}

} // namespace spinroll
