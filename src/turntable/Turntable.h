#pragma once

#include "core/InternalPlugin.h"
#include "support/DeferredListener.h"
#include "support/MidiCopy.h"
#include "turntable/CrossfaderShape.h"
#include "turntable/DeckParam.h"
#include "turntable/SpeedHistory.h"
#include "turntable/SpeedLowPass.h"

#include <bitset>

namespace spinroll
{
class SamplePlayer;
class ScratchableStream;
class TurntableManager;
class TurntableMidiAdaptor;
class VinylAdaptor;

/** A deck. It holds no audio: once a block it turns its controls and its three scratch inputs (mouse, MIDI platter and
    timecode vinyl) into one speed per sample, along which its sample players and the live stream play. 1 is normal
    speed and a negative speed is backwards. Its output is its players' mix under the crossfader.

    Unless a function says otherwise, any thread may call it.
*/
class Turntable : public InternalPlugin,
                  private juce::Timer
{
public:
    /** The manager may be null. */
    explicit Turntable (TurntableManager* owner);
    ~Turntable() override;

    // Linking: before audio starts

    /** Gives the deck its players, and links each of them to it. */
    void connectSamplers (const juce::Array<SamplePlayer*>& players);
    void setLinkedStream (ScratchableStream* stream) noexcept { linkedStream = stream; }

    /** The manager's players, linked to this deck or not. */
    juce::Array<SamplePlayer*> getSamplers() const;

    /** The player whose cues the deck's cue parameters act on; null only when the deck has no players. */
    SamplePlayer* getFocusedSampler() const noexcept { return focusedSampler; }

    /** The place in the manager's list: 0 without a manager, -1 when it is not in the list. */
    int getIndex() const noexcept;

    VinylAdaptor& getVinylAdaptor() const noexcept { return *vinylAdaptor; }
    TurntableMidiAdaptor& getMidiAdaptor() const noexcept { return *midiAdaptor; }

    // Scratching

    bool isScratching() const noexcept { return param (DeckParam::touch).isOn(); }
    void setMouseScratch (float amount) noexcept { mouseScratch = amount; }

    /** Both also set "Touch". */
    void setMouseScratching (bool isNowScratching);
    void setMidiScratching (bool isNowScratching);
    bool isMidiScratching() const noexcept { return midiScratching; }

    /** The speed that the deck returns to: 0 while "Play" is off. */
    float getBaseSpeed() const noexcept;
    float getLastSpeed() const noexcept { return lastSpeed; }
    bool isPlayingNearBaseSpeed() const noexcept;

    /** Audio thread. The speeds of the block processed last. */
    std::span<float> getSpeedArray() noexcept { return speedArray; }

    /** Audio thread, before the block. Takes the crossfader's position at each sample. */
    void buildVolumeCurve (const float* crossfader, int numSamples);

    // Sync

    /** Message thread. Snaps the deck, its loops and the live stream to the host. */
    void resync();

    /** True when the deck runs at the host's speed and place, which also switches "Sync" on. */
    bool isSynced();

    bool hasPlayHead() const noexcept { return getPlayHeadForMembers() != nullptr; }
    float getHostPhase() const;

    // For the views

    /** As a fraction of a measure. Scratching backwards can take it below 0. */
    float getMeasurePosition() const noexcept { return measurePosition; }

    /** In samples. The length is 0 while the slicer is off. */
    double getSliceLength() const noexcept { return sliceLength; }
    double getSlicePosition() const noexcept { return slicePosition; }

    /** Up to 400 speeds, one per 32 samples, oldest first. */
    std::vector<float> getSpeedHistory() const { return speedHistory.copy(); }
    LockFreeQueue& getSpeedQueue() noexcept { return speedQueue; }
    LockFreeQueue& getGainQueue() noexcept { return gainQueue; }

    /** Message thread. Display levels, 0 to 1, of so many measures centred on the play head; valid until the next call.
        They come from the sounding players, or else from the live stream.
    */
    std::span<const float> updateArray (int numPoints, float measures);

    void scanDirectory (const juce::File& folder);
    void downloadFile (const juce::URL& link);

    // Persistence: not the audio thread. Each takes the manager's child of the tree.

    void loadSettings (juce::ValueTree managerSettings);
    void saveSettings (juce::ValueTree managerSettings);
    using InternalPlugin::loadSettings;
    using InternalPlugin::saveSettings;
    void loadScene (juce::ValueTree managerScene) override;
    void saveScene (juce::ValueTree managerScene) override;

    /** Mirrors the top processor's flag of the same name. */
    std::atomic<bool> useAutomation { false };

    const juce::String getName() const override { return "Turntable"; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    juce::Component* createNativeUI() override { return nullptr; }
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using InternalPlugin::processBlock;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    void parameterValueChanged (int index, float value) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

private:
    template <typename Action>
    void forEachLinkedPlayer (Action&& action) const
    {
        for (auto* player : samplers)
            if (isLinked (*player))
                action (*player);
    }

    bool isLinked (const SamplePlayer&) const noexcept;
    void set (DeckParam::Index index, float value) { param (index).setParamValue (value); }

    /** For the values that a block holds where they are, block after block: a set to the value that the parameter holds
        already, with nothing modulating it, would change nothing but the time of its last set.
    */
    void hold (DeckParam::Index index, float value);
    bool isOn (DeckParam::Index index) const noexcept { return param (index).isOn(); }

    void addTransportParams();
    void addPerformanceParams();
    void loadTriggerIcons();
    void timerCallback() override;
    void stopPlayers();
    void updateSlicer (bool restart);
    void cueChanged (int index, float value);
    void sliceButtonChanged (int slice, bool isPressed);
    bool addPlayerLevels (SamplePlayer&, int windowLength);

    /** In samples: what moves the deck's position by a whole measure. */
    double getMeasureLength() const noexcept;

    double calculateCurrentFreq();
    void buildFreqPath (int numSamples);
    void recordSpeedHistory() noexcept;
    void checkSlip (int numSamples);
    void moveInset (std::optional<float> heldSpeed);
    void mixPlayers (juce::AudioBuffer<float>& block, const juce::MidiBuffer& midi);
    bool gainQueueStaysFull() noexcept;

    TurntableManager* const manager;
    juce::Array<SamplePlayer*> samplers;
    std::atomic<SamplePlayer*> focusedSampler { nullptr };
    ScratchableStream* linkedStream = nullptr;
    std::unique_ptr<VinylAdaptor> vinylAdaptor;
    std::unique_ptr<TurntableMidiAdaptor> midiAdaptor;

    std::atomic<float> mouseScratch { 1.0f };
    std::atomic<bool> mouseScratching { false }, midiScratching { false }, snapToNormalSpeed { false };
    std::atomic<bool> arriveAtNormalSpeed { false }; ///< a snap that the speed's low-pass takes too, after a scene load
    std::atomic<float> lastSpeed { 0.0f }, measurePosition { 0.0f };
    std::atomic<double> sliceLength { 0.0 }, slicePosition { 0.0 };

    // The audio thread's own
    std::vector<float> speedArray, gainCurve;
    std::optional<float> flatGain; ///< while the gain holds one value through the block, which the curve then lacks
    juce::SmoothedValue<double> speedRamp;
    juce::SmoothedValue<float> gainRamp;
    SpeedLowPass speedFilter;
    juce::int64 samplesNearNormalSpeed = 0;
    double lastBeat = 0.0;
    juce::AudioBuffer<float> mixBuffer, inputCopy;
    MidiHandOut playerMidi;

    SpeedHistory speedHistory;
    LockFreeQueue speedQueue, gainQueue;
    std::optional<std::uint64_t>
        fullGainQueueSeenAt; ///< the count of room made in queues when the gains last found it full

    // The message thread's own
    std::vector<float> overview;
    std::bitset<DeckParam::numSlices> heldSlices;
    DeferredListener memberListener { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Turntable)
};
} // namespace spinroll
