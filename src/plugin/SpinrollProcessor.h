#pragma once

#include "plugin/MessageThreadPause.h"
#include "plugin/SourceSwitch.h"
#include "sampler/SamplePlayer.h"
#include "turntable/ScratchableStream.h"
#include "turntable/TimecodeReader.h"
#include "turntable/TurntableManager.h"

namespace spinroll
{

/** The instrument: the live input, one deck and five sample players.

    It puts out the deck's players while any of them is playing, else the scratched input while the deck is touched,
    and else the input as it comes.
*/
class SpinrollProcessor : private MessageThreadPause,
                          public InternalPlugin
{
public:
    static constexpr int numPlayers = 5;

    /** The host's parameters. The order is stored: append only. */
    enum Param
    {
        crossfade,
        scratch, ///< shows the deck's speed
        firstSnapshot,
        firstClear = firstSnapshot + numPlayers
    };

    /** What a host gets: the master, with its settings on their way. */
    static std::unique_ptr<SpinrollProcessor> create();

    SpinrollProcessor();
    ~SpinrollProcessor() override;

    TurntableManager& getDeckManager() noexcept { return deckManager; }
    Turntable& getDeck() const noexcept { return *deckManager.getTurntable (0); }
    SamplePlayer& getPlayer (int index) const noexcept { return *samplePlayers.getUnchecked (index); }

    /** The strip of the live signal. */
    AudioNode& getLiveNode() noexcept { return liveNode; }

    /** The last of this instance's players that had the focus; null until one has. */
    SamplePlayer* getFocusedSampler() const noexcept { return focusedSampler; }

    AudioNode* getVinylAudioNode() const;
    TimecodeReader::VinylType getVinylControlType (int deckIndex) const;

    /** The stereo pair of the inputs that the deck's timecode is read from. */
    int getVinylChansIndex (int deckIndex) const;

    /** The type "none" switches the timecode input off. */
    void setVinylControl (int deckIndex, TimecodeReader::VinylType type);

    void setToUseAutomation (bool shouldUse) noexcept { getDeck().useAutomation = shouldUse; }
    void clearLiveStream() { liveStream.clear(); }

    /** Not the audio thread. Gives a player the last two measures of the live input, and the next two as they come. */
    void takeSnapShot (int playerIndex);

    /** Loads into the first empty player. */
    void loadAudio (juce::File file) override;
    bool canLoadAudio() const override { return true; }

    const juce::String getName() const override { return "Spinroll"; }
    const juce::String getInputChannelName (int index) const override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    juce::AudioProcessorEditor* createEditor() override;
    juce::Component* createNativeUI() override;
    juce::Component* getDebugView() override;

    void loadScene (juce::ValueTree scene) override;
    void saveScene (juce::ValueTree scene) override;
    void loadSettings() override;
    void saveSettings() override;

    void globalFocusChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

private:
    /** The standalone has no side input to bring the vinyl's pair, which comes among the device's inputs on the one
        bus: JUCE's player hands an instrument with a second input bus its main bus's two channels alone, and would
        leave a pair beyond them out. */
    static BusesProperties makeBuses();

    /** What the pads have asked for, from whichever thread, and the message thread has yet to do. */
    struct PadRequests
    {
        std::atomic<bool> snapshot { false };
        std::atomic<bool> clear { false };
    };

    void addPadParams();
    void snapshotPadChanged (int playerIndex);
    void clearPadChanged (int playerIndex);
    void servePadRequests();
    void refreshPadIcon (int playerIndex);

    void sumLiveSignal (const juce::AudioBuffer<float>& block);
    bool isAnyPlayerSounding() const noexcept;
    VinylAdaptor& getVinylAdaptor (int deckIndex) const;

    ScratchableStream liveStream;
    TurntableManager deckManager;
    juce::AudioBuffer<float> liveBuffer, scratchBuffer;
    AudioNode liveNode;
    SourceSwitch output;

    juce::OwnedArray<SamplePlayer> samplePlayers;
    std::atomic<SamplePlayer*> focusedSampler { nullptr };
    std::atomic<bool> membersHavePlayHead { false };

    std::array<PadRequests, numPlayers> padRequests;
    DeferredListener playerListener { *this };
    DeferredCall padService { [this] { servePadRequests(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpinrollProcessor)
};

} // namespace spinroll
