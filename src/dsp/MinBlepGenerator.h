#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <span>
#include <vector>

namespace spinroll
{

/** Mixes minimum-phase band-limited steps into an oscillator's output, in place of its jumps.

    Steps may be added from another thread than the one that mixes them. The rest belongs to the mixing thread.
*/
class MinBlepGenerator
{
public:
    /** One pending step. */
    struct BlepOffset
    {
        float offset = 0.0f; ///< the table position at the start of the next block; negative for a step still to come
        float rate = 0.0f;   ///< set by addBlep()
        float magnitude = 0.0f;
        float extra = 0.0f; ///< the caller's own
    };

    MinBlepGenerator();

    /** The band limit as a fraction of Nyquist, limited to 0.001...1. Allocates. */
    void setLimitingFreq (float fraction);

    /** The correction for a step of 1, at eight points a sample: it starts at 1 and dies away. */
    static juce::Array<float> getMinBlepArray();

    /** The correction at the output's rate and band limit. */
    std::span<const float> getStretchedBlep() const noexcept { return stretchedBlep; }

    /** The step is dropped when more than ten are pending. */
    void addBlep (BlepOffset blep);

    /** Adds them all, as they are. */
    void addBlepArray (const juce::Array<BlepOffset>& bleps);

    /** Hands the pending steps over. */
    juce::Array<BlepOffset> getNextBleps();

    void clear() { pendingBleps.clear(); }
    bool isClear() const noexcept { return pendingBleps.isEmpty(); }

    /** Adds the pending steps' corrections to a block, and moves them on. */
    void processBlock (float* output, int numSamples);

    /** By direct summation, so for any length. */
    static std::vector<double> RealCepstrum (std::span<const double> signal);
    static std::vector<double> MinimumPhase (std::span<const double> cepstrum);

private:
    static std::vector<float> buildBlep();
    static const std::vector<float>& getRawTable();
    void filterBlep();
    void mix (const BlepOffset& blep, float* output, int numSamples) const noexcept;

    std::atomic<float> limitingFreq { 0.5f };
    juce::Array<BlepOffset, juce::CriticalSection> pendingBleps;
    std::vector<float> stretchedBlep;
};

} // namespace spinroll
