#pragma once

#include "dsp/ClipMemory.h"

#include <span>
#include <vector>

namespace spinroll
{

/** The RMS of a clip's two channels, bin by bin, for drawing its waveform.

    It catches up with changed samples when it is next read, so a recording pays nothing for it. For any thread but the
    audio thread.
*/
class ClipOverview
{
public:
    explicit ClipOverview (ClipMemory& memoryToShow) : memory (memoryToShow) {}

    /** In samples; 0 while nothing has been built. */
    int getSamplesPerBin() const;

    /** Computes every bin at a size. A size of 0 frees the bins. */
    void build (int binSize);

    /** The mean level of the bins under one step of a display, and of three more. Channel -1 is the mean of both. */
    float getLevel (int startSample, int samplesPerStep, int channel);

    /** Adds the level of both channels at each of a row of equally spaced positions. */
    void addLevels (std::span<float> values, juce::int64 firstPosition, int step);

private:
    using Bin = std::array<float, ClipMemory::numChannels>;

    static float levelOf (const Bin&, int channel) noexcept;
    void catchUp();
    void measure (juce::Range<int> samples);

    ClipMemory& memory;
    juce::CriticalSection lock;
    int samplesPerBin = 0;
    std::vector<Bin> bins;
};

} // namespace spinroll
