#pragma once

#include <juce_dsp/juce_dsp.h>

namespace spinroll
{

/** Turns a signal into one family of harmonics: a Chebyshev polynomial of order 2 to 5 at four times the sample rate.

    The even polynomials have no constant term, so that silence stays silent. Any thread: each call holds a lock.
*/
class ChebyshevWaveShaper
{
public:
    explicit ChebyshevWaveShaper (int channelCount = 2) : numChannels (channelCount) {}

    void prepareToPlay (int sampleRate, int blockSize);
    void setOrder (int newOrder);
    void setSampleRate (int) { resetFilters(); }
    void resetFilters();

    /** In place, at any length. Does nothing before preparation, or at an order outside 2 to 5. */
    void processBlock (juce::AudioBuffer<float>& buffer);

private:
    juce::CriticalSection lock;
    const int numChannels;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    size_t longestPiece = 0;
    int order = 0;
};

} // namespace spinroll
