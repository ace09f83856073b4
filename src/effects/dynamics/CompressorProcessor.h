#pragma once

#include "effects/dynamics/LevelHistory.h"
#include "effects/tone/BalanciaEQAP.h"

namespace spinroll
{
class TransferCurve;

/** A feed-forward compressor and expander with a soft knee, look-ahead, a side chain, mid/side operation and a
    parametric EQ in its detector path. Other effects embed it.

    Its settings may be read and changed from any thread. It sends a change message when a parameter changes.
*/
class CompressorProcessor : public InternalEffect
{
public:
    enum Param
    {
        enabledAlias,
        mixAlias,
        preGain,
        threshold,
        ratio, ///< the share of the distance to the threshold that is removed: 0.5 is 2:1
        attack,
        release,
        knee,
        lookahead,
        postGain,
        autoMakeup,
        sidechain,
        midSideMode,
        stereoLink,
        autoRelease,
        usePeak,
        softClip,
        saturation,
        tanhSaturation,
        enableEq
    };

    /** The numbers are stored. */
    enum class CompressorMode
    {
        compressDown,
        compressUp,
        expandDown,
        expandUp
    };

    /** Whose gain acts on the mid or on the side. The numbers are stored. */
    enum class CompressBy
    {
        mid,
        side,
        nothing
    };

    CompressorProcessor();
    ~CompressorProcessor() override;

    const juce::String getName() const override { return "Compressor"; }
    juce::Component* createNativeUI() override;
    juce::AudioProcessorEditor* createEditor() override;

    /** A new view of the transfer curve, which the caller owns. */
    TransferCurve* createGraph();

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void parameterValueChanged (int index, float value) override;
    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;

    void setMode (CompressorMode newMode) noexcept { mode = newMode; }
    CompressorMode getMode() const noexcept { return mode; }

    void setMidSideMode (bool shouldUse) noexcept { useMidSideMode = shouldUse; }
    bool usesMidSideMode() const noexcept { return useMidSideMode; }
    void setMidCompBy (CompressBy source) noexcept { midCompBy = source; }
    void setSideCompBy (CompressBy source) noexcept { sideCompBy = source; }
    CompressBy getMidCompBy() const noexcept { return midCompBy; }
    CompressBy getSideCompBy() const noexcept { return sideCompBy; }

    /** While set, the output is what the detector hears. */
    void setAuditioning (bool shouldAudition) noexcept { audition = shouldAudition; }
    bool isAuditioning() const noexcept { return audition; }

    /** For the lamp of the saturation controls, which stays dark because those are not connected. */
    float getLedLevel() const noexcept { return 0.0f; }

    /** What "Lookahead" delays the audio by at present. */
    int getLookaheadSamples() const noexcept;

    BalanciaEQAP& getDetectorEq() noexcept { return detectorEq; }

    /** The history rate, and the queues of the history graph and the transfer curve. */
    LevelHistory& getHistory() noexcept { return history; }

    /** The detector's level and its output in decibels, -60 to 0, on the time axis of the history. */
    const LockFreeQueue::Ptr detectorLevelQueue { new LockFreeQueue() }, detectorOutputQueue { new LockFreeQueue() };

    /** The decibels by which a linear level is turned down with the present settings; negative for a boost. */
    float getGainTargetFor (float level) const noexcept;

    /** The same for a level in decibels, in the present mode, on a curve that the caller gives. The last two are the
        knee's outer control points: each end of the knee plus the reduction there.
    */
    float getGainTargetFast (float levelDb, float thresholdDb, float slope, float kneeHalfWidth, float kneeStartPoint,
                             float kneeEndPoint) const noexcept;

    float getSaturationGain() const noexcept;

    /** Audio thread. Turns two channels of detector signal into the gains of their samples. */
    void calculateGainArray (const juce::AudioBuffer<float>& detector);

private:
    struct Curve;
    struct Ballistics;

    struct Detector
    {
        RunningRMS window;
        double level = 0.0; ///< the envelope
    };

    void addParameters();
    void addSidechainSwitch();
    Curve getCurve() const noexcept;

    void feedDetector (const juce::AudioBuffer<float>& block, int firstChannel, juce::MidiBuffer& midi);
    void linkChannels (juce::AudioBuffer<float>& signal) const noexcept;
    float measureChunk (Detector& detector, std::span<const float> chunk, Ballistics& ballistics) const noexcept;
    void recordHistory (float chunkLevel, float envelopeLevel, float gain) noexcept;
    void delayByLookahead (juce::AudioBuffer<float>& block) noexcept;
    void applyGains (juce::AudioBuffer<float>& block) noexcept;
    void applyMakeUp (juce::AudioBuffer<float>& block, int detectionChannel, float inputLevel) noexcept;
    void compress (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi);

    std::atomic<CompressorMode> mode { CompressorMode::compressDown };
    std::atomic<bool> useMidSideMode { false }, audition { false };
    std::atomic<CompressBy> midCompBy { CompressBy::mid }, sideCompBy { CompressBy::nothing };

    BalanciaEQAP detectorEq;
    std::array<Detector, 2> detectors;
    WorkBuffer detectorSignal, gains, delayedInput, widenedMono;
    juce::AudioBuffer<float> delayLine;
    int writePosition = 0;
    juce::SmoothedValue<float> makeUp { 1.0f };

    LevelHistory history { 100.0f };
    float shownLevel = 0.0f, shownOutput = 0.0f, shownGain = 0.0f;
};

} // namespace spinroll
