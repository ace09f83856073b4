#pragma once

#include "core/InternalPlugin.h"
#include "dsp/SkipFader.h"
#include "effects/time/BarRecorder.h"

namespace spinroll
{

/** What the stutter and the grain repeater share: a recording of the bar, and a grain that is captured from it.

    Lengths and positions are in samples. Everything public is for any thread, except where it says otherwise: the
    capture itself is always left to the audio thread.
*/
class BarRepeater : public InternalPlugin
{
public:
    /** The order is stored: append only. */
    enum Param
    {
        engaged,
        dryWet,
        grainSize,
        window,
        pitch,
        move,
        position,
        fade,
        numRepeaterParams
    };

    /** For startGrain(): where the recording stands. */
    static constexpr int atWritePosition = -1;

    ~BarRepeater() override;

    bool isTriggered() const noexcept { return param (engaged).isOn(); }

    /** How long a grain lasts, how much of the recording it covers at its pitch, and the grid that it starts on. */
    float getRelGrainLength() const noexcept;
    float getAbsGrainLength() const noexcept { return getRelGrainLength() * getPitchRatio(); }
    float getWinLength() const noexcept;

    /** Moves the grain to the window of this position in the bar, unless the present grain covers the position. */
    void startGrain (int barPosition);

    /** Audio thread. Captures the grain again while the effect is engaged. */
    void rebuildGrain (bool withRestartFade);

    /** Audio thread. Steps the grain along the bar for its next repetition. */
    virtual void triggerGrainMove() = 0;

    const RecordingRing& getBarRecording() const noexcept { return recorder.getRecording(); }
    int getBarWritePosition() const noexcept { return recorder.getWritePosition(); }
    int getGrainStart() const noexcept { return grainStart; }
    double getGrainReadPosition() const noexcept { return grainReadPosition; }
    bool isGridShown() const noexcept { return showGrid; }

    /** With the gate on, the start of a grain fades the input out, until a release in live mode or a switch here. */
    void setGateEnabled (bool shouldGate) noexcept;
    bool isGateEnabled() const noexcept { return gateEnabled; }

    /** Whether the grain follows the level of the input. */
    void setDynamicsEnabled (bool shouldFollow) noexcept { dynamicsEnabled = shouldFollow; }
    bool isDynamicsEnabled() const noexcept { return dynamicsEnabled; }

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void parameterValueChanged (int index, float normalised) override;

protected:
    static constexpr double rampSeconds = 0.01;

    explicit BarRepeater (INTERNAL_PLUGIN_TYPE type);

    /** The parameters up to `pitch`, and those from `position` on. A subclass adds its `move` in between. */
    void addGrainParams (const char* pitchId, const char* pitchName);
    void addPlacementParams();

    /** The rate at which milliseconds become samples. */
    virtual double getRateForMilliseconds() const noexcept = 0;

    /** Audio thread. What a grain of this length is captured from. */
    virtual const juce::AudioBuffer<float>& getGrainSource (int grainLength) const noexcept = 0;

    /** Whether a change of "Fade" restarts the grain with a fade, or only reshapes its edges in place. */
    virtual bool fadeChangeRestartsGrain() const noexcept { return true; }

    float getPitchRatio() const noexcept;

    // Audio thread

    void recordBar (const juce::AudioBuffer<float>& block);

    /** Does what other threads have asked for, and follows a change of size or pitch. */
    void refreshGrain();

    /** False after a change of tempo, until the next capture. */
    bool fitsTempo() const noexcept;

    void moveGrainStart (double distance) noexcept;
    void applyGate (juce::AudioBuffer<float>& block) noexcept;

    /** Lets the grain die away from where it is being read. */
    void fadeOutGrain() noexcept;

    const BarRecorder& getRecorder() const noexcept { return recorder; }
    const juce::AudioBuffer<float>& getGrain() const noexcept { return grainBuffer.get(); }
    SkipFader& getSkipFader() noexcept { return skipFader; }

    /** Tells where playback has got to, and how fast it was going. */
    void setGrainReadPosition (double newPosition, float speed) noexcept;

private:
    float toSamples (const MidiParam& length, int barLength) const noexcept;
    int getSamplesToCapture (int barLength) const noexcept;
    int snapToWindow (int barPosition, int barLength) const noexcept;
    void followEngagement (bool isNowEngaged);
    void fadeEdges (juce::AudioBuffer<float>& grain) const noexcept;

    BarRecorder recorder;
    ElasticBuffer grainBuffer;
    SkipFader skipFader;
    juce::SmoothedValue<float> gateGain { 1.0f };
    int barLengthAtCapture = 0;
    float readSpeed = 0.0f;

    std::atomic<int> grainStart { 0 };
    std::atomic<double> grainReadPosition { 0.0 };
    // The rebuilds are asked for here and done by the next block, which alone writes the bar that they read.
    std::atomic<bool> rebuildPending { false }, reshapePending { false }, rewindPending { false };
    std::atomic<bool> gateEnabled { false }, gateIsOpen { true }, dynamicsEnabled { false };
    const bool showGrid = true;
};

} // namespace spinroll
