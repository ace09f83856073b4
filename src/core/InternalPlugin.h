#pragma once

#include "core/AudioNode.h"
#include "core/MidiActivity.h"
#include "core/MidiBlockDigest.h"
#include "core/ModType.h"
#include "core/PluginTypes.h"
#include "core/params/ObjectWithParamArray.h"
#include "online/API_Adaptor.h"
#include "support/DeferredListener.h"

namespace spinroll
{
class AutoMod;
class EffectsHost;
class ModulatorList;
struct PresetFile;

/** The base of every processor: the instrument, the deck, the sample players and the effects.

    It runs the block pipeline around processBlock_internal(), owns the strips, the base parameters and the modulators,
    and saves and loads states, settings and presets.

    A subclass fills its parameter list in its constructor and calls initParams() last. The ids in one list must
    differ. **Its destructor calls stopLoadThreads() first**, because a load calls loadScene() on a thread of its own.

    A load never overlaps processBlock_internal(), prepareToPlay() or a save, so loadScene() and loadSettings() may
    touch what those use. They must never wait for the message thread. saveScene() runs on the host's thread while
    audio goes on.
*/
class InternalPlugin : public juce::AudioPluginInstance,
                       public juce::ChangeBroadcaster,
                       public ObjectWithParamArray,
                       public juce::ChangeListener,
                       public juce::ValueTree::Listener,
                       public juce::AudioProcessorParameter::Listener
{
public:
    using ModPtr = juce::ReferenceCountedObjectPtr<AutoMod>;

    enum class ScanMode
    {
        refreshCurrent,
        refreshAll,
        downloadPackPresets,
        exportCurrent,
        exportAllPacks
    };

    static constexpr const char* defaultPresetName = "Default";
    static constexpr const char* userPackName = "User";
    static constexpr int numFavourites = 10;

    /** A block may be this many times the length announced in prepareToPlay without anything being allocated for it,
        in the pipeline and in its chain. */
    static constexpr int blockHeadroom = 4;

    /** With a stereo "In" and a stereo "Out". */
    explicit InternalPlugin (INTERNAL_PLUGIN_TYPE type = INTERNAL_PLUGIN_TYPE::none);
    explicit InternalPlugin (const BusesProperties& buses, INTERNAL_PLUGIN_TYPE type = INTERNAL_PLUGIN_TYPE::none);
    ~InternalPlugin() override;

    /** The effect factory. Null for a type that has no effect. */
    static std::unique_ptr<InternalPlugin> CreatePluginInstance (INTERNAL_PLUGIN_TYPE type);
    static std::unique_ptr<InternalPlugin> CreatePluginInstance (const juce::String&) { return {}; }

    //==============================================================================
    // What a subclass supplies

    virtual void prepareToPlay_internal (double sampleRate, int blockSize) = 0;

    /** The buffer has at least one sample, and as many channels as the caller's. */
    virtual void processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;

    /** The processor's own view, which the caller owns. */
    virtual juce::Component* createNativeUI() = 0;
    virtual juce::Component* getDebugView() { return nullptr; }

    virtual void loadScene (juce::ValueTree) {}
    virtual void saveScene (juce::ValueTree) {}
    virtual void loadSession (juce::ValueTree) {}
    virtual void saveSession (juce::ValueTree) {}
    virtual void settingsLoaded (juce::ValueTree) {}
    virtual void loadAudio (juce::File) {}

    /** Whether loadAudio() does anything, so that the browser knows to offer audio. */
    virtual bool canLoadAudio() const { return false; }
    virtual void globalFocusChanged() {}

    /** Message thread. Each answer of the processor's client arrives once. */
    virtual void API_InfoFinished (API_Adaptor::Response) {}
    virtual void API_DownloadFinished (API_Adaptor::Response) {}

    //==============================================================================
    // Parts that every processor has. None of these parameters is in the list until a subclass adds an alias.

    juce::SharedResourcePointer<MySharedData> shared;
    AudioNode inNode, outNode;
    MidiParam enabled;
    MidiParam mix; ///< per cent
    MidiParam live;
    MidiParam recordLength; ///< measures
    MidiParam recordSync;
    juce::MidiKeyboardState keyboardState;
    MidiActivity midiInActivity, midiOutActivity;
    API_Adaptor api;

    std::atomic<bool> syncToHost { true };     ///< the master follows the host's transport
    std::atomic<bool> processesMods { false }; ///< runs its modulators although it is not the master
    std::atomic<bool> appliesOwnMix { false }; ///< applies "Mix" although it is not the master
    bool ownWorkReadsNoDryCopy = false; ///< a master whose own work never calls getDryBuffer(); set on construction
    bool ownerMixes = false; ///< a member whose owner calls mixToBuffer() after its blocks; set on construction
    std::atomic<bool> requestDefaultPreset { true }; ///< wants its default preset while it has no other
    std::atomic<bool> armToRec { false };
    bool browserFlag = false;

    /** Processors that are built on this thread take this as their activeMaster. A plain pointer, since a
        thread-local with a destructor would keep a host from unloading the module until the thread ends. */
    static thread_local InternalPlugin* activeMasterPlugin;
    juce::WeakReference<InternalPlugin> activeMaster;

    //==============================================================================
    // Identity and set-up

    /** Registers with the host the parameters that it does not know yet. */
    void initParams();

    /** The master owns the effects chain, the settings file and the transport. */
    void setAsMasterProcessor (bool shouldBeMaster);
    bool isMasterProcessor() const noexcept { return isMaster; }

    INTERNAL_PLUGIN_TYPE getPluginType() const noexcept { return pluginType; }

    /** The type of the state tree: the name's letters, digits and underscores. */
    juce::Identifier getPlugID() const;
    float getPlugVersion() const;

    /** At least 44100, also before the first preparation. */
    float getWorkingSampleRate() const noexcept { return workingSampleRate; }

    /** The share of its length that the last block took. Reading keeps it measured: nobody reads it for two seconds
        and it is no longer measured, and reads as not a number until the block after the next read. */
    float getCpuLoad() const noexcept
    {
        cpuLoadWasRead.store (true, std::memory_order_relaxed);
        return cpuLoad.load (std::memory_order_relaxed);
    }

    /** Null when the processor has no chain. */
    EffectsHost* getEffectsHost() const noexcept { return effectsHost.get(); }
    virtual bool loadEffect (std::unique_ptr<juce::PluginDescription> description);

    /** Message thread. */
    void focus();
    bool isFocused() const noexcept { return shared->getFocused() == this; }

    /** A notice for the editor frame, with a progress in per cent (0 for none). Message thread. */
    struct Notification
    {
        juce::String text;
        float progress = 0.0f;
    };

    Notification notification;

    /** sendChangeMessage() that is safe on the audio thread. */
    void sendChangeMessageSoon() noexcept { changeMessage.trigger(); }
    void setDirty (bool) { sendChangeMessageSoon(); }

    /** In live mode "Enabled" is momentary, and on while a control is held. */
    void setLiveMode (bool on);

    void PingUsageStats();
    void refreshUserMeta (bool synchronous);

    //==============================================================================
    // Processing

    void prepareToPlay (double sampleRate, int blockSize) final;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioPluginInstance::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using AudioPluginInstance::processBlockBypassed;
    void releaseResources() override;

    /** Only the master keeps the host's play head. Hand members getPlayHeadForMembers(). */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** The shared transport, which cannot be withdrawn, or null while this processor has never had a play head. */
    juce::AudioPlayHead* getPlayHeadForMembers() const noexcept;

    /** Audio thread. Blends the last block's dry copy into the buffer, by "Mix" and "Enabled". A member keeps that
        copy only while ownerMixes is set. */
    void mixToBuffer (juce::AudioBuffer<float>& buffer);
    void processMidiOut (juce::MidiBuffer& out, const juce::MidiBuffer& source, int numSamples);

    //==============================================================================
    // Modulators. A parameter's depth for a modulator is kept at the modulator's index, and moves with it.
    // Any thread but the audio thread, except for processMods(). Include "modulation/AutoMod.h" to use the pointers.

    int getNumMods() const;
    ModPtr getMod (int index) const;

    /** -1 when it is not in the list. */
    int indexOfMod (const AutoMod* modulator) const;

    /** Null for a kind that does not exist. */
    ModPtr addMod (ModType kind);

    /** Leaves a fixed modulator alone. */
    void setMod (int index, ModType kind);
    void removeMod (int index);
    void setNumMods (int count);
    void clearMods();

    /** The modulator of this kind that belongs to the parameter. A new one drives it at depth 1. */
    ModPtr getOrCreateModForBase (ModType kind, MidiParam* base);

    /** While on, a gesture is recorded into a step sequencer. */
    void setRecordMods (bool shouldRecord);
    bool isRecordingMods() const noexcept { return recordMods; }

    /** Sends a change message when the list has changed. */
    juce::ChangeBroadcaster modsChangedBroadcaster;

    /** MIDI learn and the modulators. The pipeline calls it before processBlock_internal(). */
    void processMods (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Message thread. Opens the "Mods" window on the parameter, and on the modulator unless that is -1. */
    void showAutomation (MidiParam* parameter, int modIndex);

    //==============================================================================
    // State. Any thread but the audio thread.

    void getStateInformation (juce::MemoryBlock& data) override;
    void setStateInformation (const void* data, int size) override { setStateFromData (data, size, true); }
    void setStateFromData (const void* data, int size, bool keepSession);

    /** While a restored state is waiting or loading, this gives that state. */
    juce::ValueTree SaveVar (bool forHost);

    /** Returns at once. The state is loaded on the load thread, once the output has faded to the dry signal. */
    void LoadVar (const juce::ValueTree& state, bool = true);

    std::unique_ptr<juce::XmlElement> SaveXml (bool withSession);
    void LoadXml (const juce::XmlElement* xml, bool keepSession);

    /** For a member that its owner keeps for life: its state as a child of the owner's scene.
        Called from the owner's loadScene(), the member loads right after that, before the owner's audio returns.
    */
    void saveToTree (juce::ValueTree& parent);
    void loadFromTree (juce::ValueTree& parent);

    /** True while a load keeps processBlock_internal() from running. Also on the audio thread. */
    virtual bool isLoading() const;
    virtual bool isSaving() const;
    bool isLoadingOrSaving() const { return isLoading() || isSaving(); }

    /** True from the request for a load or a background save until it has ended. Also on the audio thread. */
    bool isBusy() const noexcept;

    /** For destructors: abandons what the processor's threads are doing and waits for them. Nothing starts afterwards.
     */
    void stopLoadThreads();

    //==============================================================================
    // Settings. Only the master's are read from and written to a file. Any thread but the audio thread.

    virtual void loadSettings();
    virtual void saveSettings();
    void loadSettingsIfNeeded();
    bool areSettingsLoaded() const noexcept { return settingsAreLoaded; }

    /** Message thread. Waits at most `timeoutMs` for a settings load that was asked for to end, and tells whether
        none is still running. */
    bool waitForSettings (int timeoutMs) const;

    juce::var getSetting (const juce::Identifier& name, const juce::var& fallback = {}) const;
    void setSetting (const juce::Identifier& name, const juce::var& value);

    juce::String getFavorite (int slot);
    void setFavorite (int slot, const juce::String& presetName);

    //==============================================================================
    // Presets and what describes them. Any thread but the audio thread.

    /** A *copy* of the "meta" tree, which describes the loaded preset and has its "asset" child.
        Changes go through the three functions below; valueTreePropertyChanged() then gets a copy, on the calling
       thread.
    */
    juce::ValueTree getCurrentMetadata() const;
    juce::var getMetaProperty (const juce::Identifier& key, const juce::var& fallback = {}) const;
    void setMetaProperty (const juce::Identifier& key, const juce::var& value);
    void editMetadata (const std::function<void (juce::ValueTree& meta)>& edit);

    /** Takes the tree's properties and its "asset" child into "meta". */
    void setMetadata (const juce::ValueTree& source);
    void clearMetaAndState();
    void newProgram();

    /** Properties of the stored state, which every save carries on. */
    juce::var getPresetProperty (const juce::Identifier& key, const juce::var& fallback = {}) const;
    void setPresetProperty (const juce::Identifier& key, const juce::var& value);

    juce::String getCurrentPresetName() const;

    /** True when a parameter is no longer where the loaded preset has it. */
    bool isPresetEdited() const;
    juce::String getPack() const;
    void setPack (const juce::String& pack);

    /** Does nothing for the preset that is loaded, unless forced. A damaged one shows a notice. */
    void loadPreset (const juce::String& name, bool force);
    void setPreset (int indexInList);
    void nextPreset() { stepPreset (1); }
    void prevPreset() { stepPreset (-1); }

    /** Writes the state to the file of the current name and pack. A failure keeps the old file and shows a notice. */
    bool saveCurrentPreset();
    void saveCurrentPresetInBackground();

    /** Saves the state as a preset of the user's, and makes that the current one. */
    bool savePresetAs (const juce::String& name);

    /** Sorted names. The order holds until presets are added or removed. */
    juce::StringArray getPresetsList();
    juce::StringArray getPresetPacks();
    juce::StringArray getPresetsInPack (const juce::String& pack);

    /** juce::File() when there is no such preset. */
    juce::File getPresetFile (const juce::String& name);

    /** Invalid when the file is no preset. */
    static juce::ValueTree loadPresetXml (const juce::File& file);

    /** A copy of what the preset's file says of it, or an empty record. */
    juce::ValueTree getMetaForPreset (const juce::String& name);
    void addPreset (const juce::File& file);

    /** Reads the preset folders again. */
    void refreshPresetsTree();

    /** Does so in the background and enters what it finds in the library, then sends the change message. */
    void searchForPresets();
    void launchPresetScanner (ScanMode mode);
    bool isScanningPresets() const;

    void updateLibraryMeta (const juce::ValueTree& record);
    void refreshPresetMeta (bool synchronous);
    virtual void refreshPreset();
    virtual juce::String getCurrentPresetDebug();

    virtual bool isPresetOwned();
    virtual void setPresetOwned (bool owned);
    virtual bool isAssetOwned();
    virtual void setAssetOwned (bool owned);
    virtual void uploadAssets (bool /*asAdministrator*/) {}

    void addAssetMetaData (const juce::ValueTree& record, bool force);
    int getAssetId() const;
    juce::URL getAssetURL() const;
    juce::File getAssetFile() const;

    /** Message thread. Hands the client's new answers on. */
    void APIAdaptorFinished();

    //==============================================================================
    const juce::String getName() const override { return "Plugin"; }
    double getTailLengthSeconds() const override { return 1.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 1; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    juce::StringArray getProgramsList() const { return {}; }
    juce::String getCurrentProgramName() const { return {}; }

    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void fillInPluginDescription (juce::PluginDescription& description) const override;
    const juce::String getParameterName (int index) override;
    using AudioPluginInstance::getParameterName;
    const juce::String getInputChannelName (int index) const override { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override { return juce::String (index + 1); }

    /** On the message thread for our own changes, and on the host's thread for automation. */
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override { sendChangeMessageSoon(); }
    void valueTreeParentChanged (juce::ValueTree&) override { sendChangeMessageSoon(); }
    void valueTreeRedirected (juce::ValueTree&) override { sendChangeMessageSoon(); }

protected:
    /** Gives the processor a chain, which the pipeline then prepares and runs. In the constructor; null deletes it. */
    void setEffectsHost (std::unique_ptr<EffectsHost> chain);

    /** Audio thread. The block as it was before processBlock_internal(). */
    const juce::AudioBuffer<float>& getDryBuffer() const noexcept { return dryBuffer; }
    juce::AudioBuffer<float>& getDryBuffer() noexcept { return dryBuffer; }

    /** Audio thread. Where the mix ramp is heading, 0 to 1. */
    float getMixTarget() const noexcept { return mixRamp.getTargetValue(); }

    /** Audio thread. Offered a block in place of the pipeline while the pipeline has nothing to do: no MIDI, no load
        or fade around one, the strips at rest, no modulator of its own and no effect loaded. A processor that would
        render silence and change nothing else leaves the block as the pipeline would and returns true; any other
        returns false having changed nothing, and the block takes the pipeline.
    */
    virtual bool processBlockAtRest (juce::AudioBuffer<float>&) { return false; }

    /** Audio thread. False when the processor can be seen not to be at rest without a lock, so that the pipeline
        need not look at its own parts first; a processor without processBlockAtRest() is never offered a block. */
    virtual bool mayBeAtRest() const noexcept { return false; }

    /** Hold a ScopedSettingsLock while using it. loadSettings() is called with the lock held. */
    juce::ValueTree getSettingsTree() const { return settings; }

private:
    class PlugLoadSave;
    class PresetLibrary;
    class PresetSearcher;
    class Preset_Scanner;

    /** Notes that the keyboard has changed, by a key on the screen or a note that came in, so that a block injects
        the keyboard's own notes only when there can be some. Any thread. */
    class KeyboardWatch : private juce::MidiKeyboardState::Listener
    {
    public:
        explicit KeyboardWatch (juce::MidiKeyboardState& state);
        ~KeyboardWatch() override { keyboard.removeListener (this); }

        /** True once after each change. Most blocks see none, and are spared the exchange. */
        bool takeChange() noexcept { return changed.load (std::memory_order_relaxed) && changed.exchange (false); }

    private:
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { note(); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { note(); }

        /** A flood of notes calls this for each in every processor: a store that is not needed is spared. What the
            keyboard holds to inject is read under its own lock. */
        void note() noexcept
        {
            if (! changed.load (std::memory_order_relaxed))
                changed.store (true, std::memory_order_release);
        }

        juce::MidiKeyboardState& keyboard;
        std::atomic<bool> changed { true };
    };

    bool isInstrument() const noexcept;
    void setUpBaseParameters();
    void applyLiveMode();
    void followGesturesInLiveMode (bool anyIsHeld);
    void startGestureRecordings();

    void beginMasterBlock (int numSamples);
    bool processUnlessLoading (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, juce::MidiBuffer& ownMidi);
    bool restsThrough (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);
    void applyLoadFade (juce::AudioBuffer<float>& buffer, bool fadeOut, bool wasProcessed);
    bool needsDryCopy (bool fadeOut, const juce::MidiBuffer& midi) const noexcept;
    bool mixStaysWet (const juce::MidiBuffer& midi) const noexcept;
    bool measuresCpuLoad (int numSamples) noexcept;
    void measureCpuLoad (juce::int64 startTicks, int numSamples);
    void watchMasterMidi (const juce::MidiBuffer& midi);
    float measureModulatorInput (const juce::AudioBuffer<float>& buffer) const;
    void followProgramChanges();
    void loadDefaultPresetIfNeeded();

    void writeState (juce::ValueTree& tree, bool forHost, bool withModulators);
    void storeState (const juce::ValueTree& tree);
    void acceptState (const juce::ValueTree& tree, bool afterFade);
    void takeMetaFromLoadedPreset (const juce::ValueTree& tree);
    void applyState (juce::ValueTree tree);
    void applySettings();
    void announceLoadedState();

    /** From releaseResources to prepareToPlay a host may be taking its side down, so while the message thread is the
        plug-in's own, the master's parameters and announcements wait. Stopping waits for a delivery under way. */
    void setHostListening (bool isListening);
    void stepPreset (int steps);
    void adoptPreset (const PresetFile& file);
    bool writePreset (const juce::ValueTree& presetMeta);
    void takePresetRecord (const juce::ValueTree& record);

    const INTERNAL_PLUGIN_TYPE pluginType;
    std::atomic<bool> isMaster { false };
    std::atomic<bool> hostListening { false };    ///< between prepareToPlay and releaseResources
    std::atomic<bool> announcementHeld { false }; ///< for a host that was not listening
    std::atomic<bool> hasHadPlayHead { false };
    std::atomic<float> workingSampleRate { 44100.0f };
    std::atomic<float> cpuLoad { 0.0f };
    mutable std::atomic<bool> cpuLoadWasRead { false };
    int samplesSinceLoadWasRead = 0; ///< the audio thread's, up to the count at which the load stops being measured

    KeyboardWatch keyboardWatch { keyboardState };
    /** The audio thread's: the keys that the keyboard holds on each channel, as the block's MIDI left them. Read from
        the keyboard again after the watch has seen a change. */
    std::array<std::bitset<128>, 16> keysHeld {};
    /** Shared by the blocks that run inside this one's, when it is the outermost: made in prepareToPlay() for a
        master, which a host drives. */
    std::unique_ptr<MidiBlockDigest> blockDigest;
    juce::AudioBuffer<float> dryBuffer;
    bool blockHasDryCopy = false; ///< the audio thread's
    juce::MidiBuffer blockMidi, unusedMidi;
    juce::SmoothedValue<float> loadFade; ///< dB
    juce::SmoothedValue<float> mixRamp;

    std::unique_ptr<ModulatorList> mods;
    std::unique_ptr<EffectsHost> effectsHost;
    std::atomic<bool> recordMods { false };
    juce::SpinLock gestureLock;
    std::vector<int> gesturingParams, paramsToRecord;
    int lastProgramChange = -1;
    std::atomic<int> presetStepsWanted { 0 };

    juce::CriticalSection treesLock; ///< for the three below
    juce::ValueTree meta { "meta" }, state { "state" }, preset { "preset" };
    juce::String requestedPreset;
    std::atomic<bool> presetOrStateLoaded { false };
    std::atomic<bool> editWasAnnounced { false };
    juce::uint64 lastAnswerSeen = 0;

    juce::ValueTree settings { "settings" }; ///< under the settings lock
    std::atomic<bool> settingsAreWanted { false };
    std::atomic<bool> settingsAreLoaded { false };

    std::unique_ptr<PlugLoadSave> loadSave;
    std::unique_ptr<PresetLibrary> presets;
    DeferredListener ownListener { *this };

    DeferredCall changeMessage { [this] { sendChangeMessage(); } };
    DeferredCall loadAnnouncement { [this] { announceLoadedState(); } };
    DeferredCall defaultPresetRequest { [this] { loadDefaultPresetIfNeeded(); } };
    DeferredCall programChangeRequest { [this] { followProgramChanges(); } };
    DeferredCall gestureRecordingRequest { [this] { startGestureRecordings(); } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (InternalPlugin)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalPlugin)
};

} // namespace spinroll
