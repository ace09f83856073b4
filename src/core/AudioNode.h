#pragma once

#include "core/MySharedData.h"
#include "core/RunningRMS.h"
#include "core/params/MidiParam.h"
#include "support/LockFreeQueue.h"

namespace spinroll
{

/** A stereo channel strip: volume, pan, mute and solo, with meters and a tap of the signal for views.
    It starts silent and fades in over its fade time.
*/
class AudioNode
{
public:
    explicit AudioNode (const juce::String& name = {});
    ~AudioNode();

    MidiParam volume; ///< dB
    MidiParam pan;    ///< per cent
    MidiParam mute;
    MidiParam solo;

    juce::String getNodeName() const { return nodeName; }
    void setNodeName (const juce::String& name) { nodeName = name; }
    int getNodeNumber() const noexcept { return number; }

    bool getShowSolo() const noexcept { return showSolo; }
    void setShowSolo (bool shouldShow) noexcept { showSolo = shouldShow; }

    /** The strip's own gains take no notice of "Solo": whoever mixes the strips does. */
    bool isSoloEngaged() const noexcept { return false; }

    void setIcons();
    void loadTriggerIcons();

    /** Follows the shared sample rate. Call it in prepareToPlay, so that the first block need not allocate. */
    void refreshIfNeeded();

    // Audio thread

    void processAudio (juce::AudioBuffer<float>& buffer);
    void processMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out);

    /** Sets the gain targets from the parameters. */
    void calculateCurrentVolume();

    /** Sets the gain targets, and tells whether processAudio() would leave the strip as it stands and change the
        samples only by a steady gain: its gains settled, its meters stopped with nobody reading them, and the taps
        full with nobody draining them. A view that reads the meters or a tap brings the strip back at once.
    */
    bool isAtRest();

    /** Sets them from pan and mute alone, by a law that never raises a channel. */
    void calcCurrentPanAndMuteOnly();

    // Any thread

    /** A factor on the volume, from the next calculateCurrentVolume() on. */
    void scaleVolumeTarget (float scale) noexcept { volumeScale = scale; }
    void setFadeSpeed (float milliseconds) noexcept { fadeSpeedMs = milliseconds; }

    /** Linear, over the last tenth of a second. Channel -1 is the mean of both.

        Reading keeps the meters running. Nobody reads them for two seconds and they stop, and read 0; the next read
        starts them afresh, so that they read as before once their window has filled again.
    */
    float getOutputLevel (int channel) const noexcept;
    float getPeakLevel (int channel) const noexcept;

    /** The processed samples of channel 0 or 1. */
    LockFreeQueue::Ptr getLevelQueue (int channel) const { return channels[channel == 0 ? 0 : 1].levelQueue; }

    void loadScene (juce::ValueTree tree);
    void saveScene (juce::ValueTree tree);
    void loadSettings (juce::ValueTree tree);

    /** There is nothing to write: since loadSettings() the MIDI maps live in the tree. */
    void saveSettings (juce::ValueTree) {}

private:
    static constexpr int levelQueueSize = 10000;
    static constexpr int unpreparedWindow = 1024;
    static constexpr int secondsUntilMetersStop = 2;

    struct Channel
    {
        juce::SmoothedValue<float> gain { 0.0f };
        RunningRMS meter { unpreparedWindow };
        LockFreeQueue::Ptr levelQueue { new LockFreeQueue (levelQueueSize) };
    };

    /** What the gain targets were last worked out from. */
    struct GainSettings
    {
        float volumeDb = 0.0f, panPercent = 0.0f, scale = 0.0f;
        bool muted = false;
        bool operator== (const GainSettings&) const = default;
    };

    std::array<MidiParam*, 4> getStripParams() noexcept { return { &volume, &pan, &mute, &solo }; }
    void setGainTargets (float left, float right) noexcept;
    void reportSolo (bool isSoloed) noexcept;
    bool keepsMetering (int numSamples) noexcept;
    bool tapsAreFull() noexcept;

    juce::SharedResourcePointer<MySharedData> sharedData;
    std::array<Channel, 2> channels;
    ParameterChanges::Owner changeOwner;
    std::optional<GainSettings> lastSettings;
    std::uint64_t settingsReadAt = 0;            ///< the strip's count of changes when its parameters were last read
    std::optional<std::uint64_t> fullTapsSeenAt; ///< the count of room made in queues when the taps were last full
    std::atomic<float> volumeScale { 1.0f };
    std::atomic<float> fadeSpeedMs { 100.0f };
    std::atomic<bool> countedAsSolo { false };
    mutable std::atomic<bool> metersWereRead { false };
    int samplesUnread = 0; ///< up to the count at which the meters stop
    int lastBlockSize = 0;
    double lastSampleRate = -1.0; ///< the shared rate when the strip last followed it

    juce::String nodeName;
    const int number;
    bool showSolo = false;

    JUCE_DECLARE_NON_COPYABLE (AudioNode)
};

} // namespace spinroll
