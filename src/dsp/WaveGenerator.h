#pragma once

#include "support/HandOver.h"
#include "support/OnDemandThread.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace spinroll
{

/** The numbers are stored in scenes, and are the item indices of the wave-shape selector. */
enum class WaveType
{
    sine,
    fallingSaw,
    risingSaw,
    triangle,
    square,
    noise
};

inline constexpr int numWaveTypes = 6;

/** The shape behind an LFO: one period of a wave as band-limited tables, with the settings that its users save.

    The tables are rendered on the "wave renderer" thread, and a change message follows each render. Every value reads
    0 until the first render, which the owner starts. Whatever starts a render is not for the audio thread; everything
    else but the scene is for any thread. Phases are in radians.
*/
class WaveGenerator : public juce::ChangeBroadcaster,
                      public juce::ReferenceCountedObject
{
public:
    /** Builds all six waveforms from the generator's settings. */
    class WaveRenderer
    {
    public:
        explicit WaveRenderer (WaveGenerator& generator) : owner (generator) {}

        /** Starts a render. During one, it causes one more. */
        void request() { thread.request(); }

        /** The table length, rounded up to a power of two. Starts a render when it changes. */
        void setResolution (int numSamples);
        int getResolution() const noexcept { return resolution; }

        /** True when there are tables, and no render is under way or waiting. */
        bool isReady() const noexcept;

        /** The plain shape at a phase in 0...2 pi. Noise gives a new value on each call. */
        static float calculateWaveformValue (float phase, WaveType type) noexcept;

        /** Warps a phase by a skew of -1...1. The result lies in 0...2 pi. */
        static float skewAngle (float angle, float skew) noexcept;

    private:
        /** Any thread. Evenly spread in -1...1. */
        static float nextNoiseSample() noexcept;

        void rebuildWaveforms();

        WaveGenerator& owner;
        std::atomic<int> resolution { 4096 };
        OnDemandThread thread { "wave renderer", [this] { rebuildWaveforms(); } };
    };

    WaveGenerator();
    ~WaveGenerator() override;

    /** Sets the lengths of the ramps, which jump to their targets. */
    void prepareToPlay (float newSampleRate) noexcept;
    bool isPrepared() const noexcept { return prepared; }
    float getSampleRate() const noexcept { return sampleRate; }

    //==============================================================================
    /** The wave at any phase. bandLimit is the number of table samples that the caller moves per output sample. */
    float getValueAt (float phase, float bandLimit = 1.0f) const noexcept;

    /** A copy of a waveform's brightest table from the last finished render; empty before the first. */
    std::vector<float> getTable (WaveType type) const;

    float skewAngle (float angle) const noexcept { return WaveRenderer::skewAngle (angle, skew); }

    /** Starts a render. */
    void triggerRefresh() { renderer.request(); }
    bool isReady() const noexcept { return renderer.isReady(); }
    WaveRenderer& getRenderer() noexcept { return renderer; }

    //==============================================================================
    /** Each of these starts a render when it changes the value. An unknown type counts as a sine. */
    void setWaveType (WaveType newType);
    void setSkew (float newSkew);
    void setToneOffset (float semitones);

    /** The highest harmonic that is kept. Always starts a render. */
    void setBlepOvertoneDepth (float newDepth);

    /** Whether the renders to come build the ten duller tables as well. */
    void setBuildLevels (bool shouldBuild) noexcept { buildLevels = shouldBuild; }

    WaveType getWaveType() const noexcept { return waveType; }
    float getSkew() const noexcept { return skew; }
    float getBlepOvertoneDepth() const noexcept { return blepOvertoneDepth; }
    float getToneOffset() const noexcept;

    /** The number of cycles in a table. */
    float getToneRatio() const noexcept { return toneRatio; }

    //==============================================================================
    /** Settings that the generator only keeps for its users. */
    void setVolume (float newVolume) noexcept { volume = newVolume; }
    void setPan (float newPan) noexcept { pan = newPan; }
    void setStereo (bool secondChannelLeads) noexcept { stereo = secondChannelLeads; }
    void setHardSync (bool shouldSync) noexcept { hardSync = shouldSync; }
    void setBandLimited (bool isLimited) noexcept { bandLimited = isLimited; }

    float getVolume() const noexcept { return volume; }
    float getPan() const noexcept { return pan; }
    bool isStereo() const noexcept { return stereo; }
    bool isHardSync() const noexcept { return hardSync; }
    bool isBandLimited() const noexcept { return bandLimited; }

    /** Where whoever plays the generator stands, for the graphs. */
    void setDisplayPhase (float phase) noexcept { displayPhase = phase; }
    float getDisplayPhase() const noexcept { return displayPhase; }

    /** The player's phase step per sample. getAngleDelta() is that times the tone ratio. Any thread, and it takes no
        lock: the audio thread calls it in every block.
    */
    void setCurrentFreq (float anglePerSample) noexcept;
    float getAngleDelta() const noexcept { return angleDelta; }
    float getScaledAngleDelta() const noexcept { return scaledAngleDelta; }
    float getWaveLengthSamples() const noexcept { return juce::MathConstants<float>::twoPi / angleDelta; }

    /** The target of the ramped phase offset. */
    void setPhase (float radians) noexcept;
    float getPhaseTarget() const noexcept;

    bool isMute() const noexcept;

    /** Jumps the phase offset, and the display phase with it, to its target, and zeroes the two further levels. */
    void clear() noexcept;

    //==============================================================================
    /** Starts a render. */
    void loadScene (const juce::ValueTree& tree);
    void saveScene (juce::ValueTree tree) const;

private:
    /** One period at one band limit. */
    using MipMapNode = std::vector<float>;

    struct Tables
    {
        std::array<std::vector<MipMapNode>, numWaveTypes> levels;
        WaveType liveType = WaveType::sine;
    };

    void refreshWave (std::unique_ptr<Tables> rendered);

    HandOver<Tables> tables;

    std::atomic<WaveType> waveType { WaveType::sine };
    std::atomic<float> blepOvertoneDepth { 128.0f }, toneRatio { 1.0f }, skew { 0.0f };
    std::atomic<float> volume { 1.0f }, pan { 0.5f };
    std::atomic<float> angleDelta { 0.0f }, scaledAngleDelta { 0.1f }, displayPhase { 0.0f };
    std::atomic<float> sampleRate { 44100.0f };
    std::atomic<bool> bandLimited { true }, buildLevels { true }, stereo { false }, hardSync { true };
    std::atomic<bool> prepared { false };

    juce::CriticalSection rampLock;
    juce::SmoothedValue<float> phaseOffset, freqScale { 1.0f }, levelA, levelB;
    std::atomic<float> currentFreqScale { 1.0f }; ///< freqScale's value, for callers that may not wait for rampLock

    WaveRenderer renderer { *this };

    JUCE_DECLARE_NON_COPYABLE (WaveGenerator)
};

} // namespace spinroll
