#pragma once

#include "core/RunningRMS.h"
#include "support/LockFreeQueue.h"
#include "turntable/SpeedLowPass.h"

#include <vector>

namespace spinroll
{
/** Turns the pilot tone of a timecode record into a speed for every sample: 1 at the tone's nominal frequency, negative
    backwards. The period is measured on the left channel and the direction read from the right one's phase.

    It takes no lock: its owner keeps the setters and processBlock() apart. getType() may be called from any thread.
*/
class TimecodeReader
{
public:
    /** The numbers are stored. */
    enum VinylType : int
    {
        none,
        msPinky,
        traktor,
        traktorMk2,
        torq,
        serato,
        mixvibes,
        mixvibesCdj
    };

    struct Kind
    {
        const char* name;
        float carrierHz; ///< negative where the direction's sense is reversed
    };

    /** Indexed by VinylType. */
    static constexpr std::array<Kind, 8> kinds { { { "None", 0.0f },
                                                   { "Ms Pinky", 1200.0f },
                                                   { "Traktor", -2000.0f },
                                                   { "Traktor MKII", -3000.0f },
                                                   { "Torq", 1200.0f },
                                                   { "Serato", -1000.0f },
                                                   { "Mixvibes", 1200.0f },
                                                   { "Mixvibes CDJ", 3000.0f } } };

    /** What the owner hands over before each block. */
    struct Options
    {
        float noiseGateDb = -30.0f;
        float inputGainDb = 0.0f;
        bool useNoiseFilter = true;
        bool useControlFilter = true;
    };

    static constexpr size_t numDiagnosticQueues = 3;

    /** Also puts the control filter back to 10 Hz and the moving windows to 1.7 ms. */
    void prepareToPlay (double sampleRate, int blockSize);

    /** A type outside the table has no carrier, which leaves the decoder idle. */
    void setType (VinylType);
    VinylType getType() const noexcept { return type; }

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }
    void setOptions (const Options& newOptions) noexcept { options = newOptions; }

    /** 0 to 1: how closely the band-pass follows the carrier. */
    void setFilterSharpness (float sharpness);
    void rebuildFilters();
    void rebuildControlFilter (float cutoffHz, float resonance) noexcept;
    void setRmsWindowSize (float milliseconds);

    /** These two are kept for the settings, and do not take part in the decoding. */
    void setAvergingWindowSize (float milliseconds) noexcept { avgWindowSamples = toSamples (milliseconds); }
    void setThreshold (float newThreshold) noexcept { threshold = newThreshold; }

    /** Decodes two channels, which it filters in place. While idle it leaves the last speeds as they are. */
    void processBlock (float* const* channels, int numSamples);

    /** The speeds of the block decoded last. */
    std::span<const float> getFreqArray() const noexcept { return freqArray; }

    /** For the debug view. The decoder writes nothing into them. */
    LockFreeQueue& getDiagnosticQueue (size_t index) noexcept { return diagnosticQueues[index]; }

private:
    struct FreqMeasurement
    {
        int sampleIndex;
        float speed;
    };

    struct Channel
    {
        /** True if the sample takes the channel above its moving mean. */
        bool rises (float sample) noexcept;

        juce::SingleThreadedIIRFilter lowPass, highPass;
        RunningRMS window;
        bool isAboveMean = false;
    };

    int toSamples (float milliseconds) const noexcept { return (int) ((float) sampleRate / 1000.0f * milliseconds); }
    void decodeSample (int index, float leftSample, float rightSample, float gate);
    void updateRMS (float leftSample, float rightSample) noexcept;
    void measureCrossing (int index, float leftSample, float rightSample, float gate);
    void waitForCrossing (int index);
    void recordAndDisarm (int index);
    void buildFreqArray (int numSamples);

    std::atomic<VinylType> type { none };
    Options options;
    bool enabled = true;
    int sampleRate = 0;
    float carrierHz = 0.0f;
    float filterSharpness = 0.5f;
    int avgWindowSamples = 1024;
    float threshold = 0.01f;

    Channel left, right;
    float prevLeft = 0.0f;
    float speed = 1.0f;
    float samplesSinceCrossing = 0.0f;
    bool armed = false;

    std::vector<FreqMeasurement> measurements;
    juce::SmoothedValue<float> speedRamp;
    SpeedLowPass controlFilter;
    std::vector<float> freqArray;
    std::array<LockFreeQueue, numDiagnosticQueues> diagnosticQueues;
};
} // namespace spinroll
