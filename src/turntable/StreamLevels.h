#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace spinroll
{
/** The recent levels of a running signal, summed once as it passes so that a view need not read the samples.
    Times count samples since prepare().
*/
class StreamLevels
{
public:
    /** Forgets everything. Neither function below may be running. */
    void prepare (int samplesToKeep);

    /** Audio thread. */
    void add (const juce::AudioBuffer<float>& block) noexcept;

    /** Any thread. The mean of both channels' RMS over a stretch; 0 outside what is kept. */
    float getLevel (juce::int64 startTime, int length) const noexcept;

private:
    static constexpr int samplesPerBin = 64;
    static constexpr size_t numChannels = 2;

    std::vector<std::array<std::atomic<float>, numChannels>> energies;
    std::atomic<juce::int64> numBinsDone { 0 };
    std::array<float, numChannels> openBin {};
    int samplesInOpenBin = 0;
    size_t openBinIndex = 0; ///< the bin that the open one is stored in: the count of bins done, wrapped
};
} // namespace spinroll
