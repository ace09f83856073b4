#pragma once

#include "core/InternalPlugin.h"
#include "dsp/AudioClip.h"
#include "modulation/ADSRMod.h"
#include "sampler/ClipVoice.h"
#include "sampler/LoopRecordHelper.h"
#include "sampler/PlayerParam.h"
#include "turntable/ScratchableStream.h"

namespace spinroll
{
class SamplePlayerMidiAdaptor;
class ScannerPresetUploader;
class Turntable;
class TurntableManager;

/** Plays one clip at its own speed times its deck's, and records loops and layers into it.

    The deck runs the player's block and mixes the bare clip through mixOutputTo(), so the player's own strip, envelope
    and effects are not heard.

    Any thread may call the const functions and the transport's. A change of the transport waits for the block under
    way, and holds the audio thread up only for a few assignments. Whatever replaces the clip's samples (loading,
    clearing, starting a recording) is for the other threads; the player is silent meanwhile.
*/
class SamplePlayer : public InternalPlugin
{
public:
    /** The numbers are stored. */
    enum class PlayMode
    {
        Loop,    ///< "Launch" switches it on and off at the host's measure
        OneShot, ///< a press plays to the end
        Gate,    ///< a release stops it
        Track    ///< any clip longer than a minute; a second press stops it
    };

    enum class SamplerState
    {
        Empty = 0,
        Playing = 2,
        StopRecordPending = 8,
        Stopped = 9
    };

    static constexpr int numCues = PlayerParam::numCues;
    static constexpr float unsetCue = -1.0f;
    static constexpr int fromFirstCue = -1;

    SamplePlayer();
    ~SamplePlayer() override;

    //==============================================================================
    // Place in the instrument

    int getIndex() const noexcept { return index; }
    void setIndex (int newIndex);

    /** Until it has a manager of its own, the player uses the one in the shared data. */
    void setTurntableManager (TurntableManager* newManager) noexcept { manager = newManager; }
    TurntableManager* getTurntableManager() const noexcept;

    /** An index outside the manager's list links to no deck. */
    void linkToTurntable (int deckIndex);
    void setLinkedTurntable (Turntable* newDeck) noexcept { deck = newDeck; }
    Turntable* getLinkedTurntable() const noexcept { return deck; }

    /** The player of the process that had the focus last, or null. It may be another instance's. */
    static SamplePlayer* getFocusedSampler() noexcept { return focusedSampler; }

    //==============================================================================
    // State

    /** True while recording, and when the clip has finished loading with a file or samples. */
    bool isLoaded() const;
    bool isLoading() const override { return InternalPlugin::isLoading() || clip.isLoading(); }
    bool isLoadingState() const { return InternalPlugin::isLoading(); }
    bool hasSamples() const noexcept { return getClipLength() > 0; }
    bool isPlaying() const noexcept;
    bool isRecording() const noexcept { return recording; }
    bool isStacking() const noexcept { return stacking; }
    bool isScratching() const noexcept;
    bool isTrack() const noexcept;
    bool PosIsInSample() const noexcept { return getPlayPosition() >= 0.0 && getPlayPosition() < getClipLength(); }

    /** In samples. The length is 0 while the clip is being loaded or replaced. */
    int getClipLength() const noexcept { return clip.isLoading() || numSilencers > 0 ? 0 : clip.getNumSamples(); }
    double getPlayPosition() const noexcept { return voice.getPosition(); }
    double getRecordPosition() const noexcept { return writePosition; }

    /** The player's own speed, without the deck's. */
    float getCurrentSpeed() const noexcept { return currentSpeed; }

    PlayMode getPlayMode() const noexcept { return playMode; }
    SamplerState getPlayState() const noexcept { return playState; }
    AudioClip& getClip() noexcept { return clip; }
    ADSRMod& getEnvelope() noexcept { return envelope; }

    //==============================================================================
    // Transport

    /** Plays from a sample of the clip, or from fromFirstCue, at the start of the next block. */
    void play (int position, float velocity, bool takeFocus);

    /** Queues a jump at a sample of the next block. */
    void addPlayPoint (double position, int offset, float gain);

    /** The same by a distance from wherever the player is by then. Only a playing player jumps. */
    void jumpBy (double distance, int offset);

    /** Moves the play position without starting or stopping. */
    void movePlayPosition (double position);

    void stop();

    /** The end of a press on the waveform: stops a gate, or a clip that has run out. */
    void releaseSample();

    /** Switches a loop on or off; it enters and leaves at the measure. */
    void toggleOnOff();
    void setPlayState (SamplerState);
    void setMouseHeld (bool isHeld) noexcept { mouseHeld = isHeld; }

    /** Cues are fractions of the clip, or unsetCue. */
    float getCuePoint (int cue) const noexcept;
    void setCuePoint (int cue, float fraction);
    void triggerCue (int cue, float velocity, bool takeFocus);

    /** What a cue's button does: plays from the cue, or sets an unset one at a play position inside the clip. */
    void pressCue (int cue);

    // Play modes: not the audio thread
    void setPlayMode (PlayMode);
    void setLooping (bool shouldLoop);
    void toggleMode();
    void refreshMode();
    void refreshState();

    //==============================================================================
    // Sync to the host

    double calculateSyncTempo() const;

    /** Does nothing while "Resync" is on. */
    void resync();
    void syncPosition();
    void syncPitch() { set (PlayerParam::pitchSemis, 0.0f); }
    void checkSyncing();

    /** The slip target is where a loop starts when it enters. */
    void resetSlipPosToMaster();
    void skipToMeasurePos (float fraction);

    /** Steers "Freq" towards a sample, or jumps there when it is far. */
    void adjustFreqToGetTo (int target);

    /** A guess from the clip's length; 0 for a track. */
    float getBPM() const noexcept;
    void setToLikelyLoopLength (double lengthInSamples);
    void setSyncedLength (float measures);
    void calculateLoopRepeats();
    double getCurrentPlayLength() const;
    double calculateEntryMeterPerc() const;

    //==============================================================================
    // Recording

    /** Not the audio thread. Drops the clip and records a new one: in whole measures in loop mode, else freely. */
    void recordNewClip();

    /** Ends the recording: at once, or at the measure in loop mode. */
    void triggerStopRecording();

    /** Overdubs the input. Off the audio thread an empty player gets one silent measure first. */
    void setStacking (bool on, bool fromPlayPosition);

    /** Not the audio thread. Takes four measures around one of the stream's heads, plays from their middle, and records
        what has not happened yet as it comes.
    */
    void takeSnapshot (const ScratchableStream&, ScratchableStream::Head around);

    //==============================================================================
    // The clip: not the audio thread

    void clear();

    /** Returns at once. Anything but an existing file is ignored. */
    void loadAudio (juce::File) override;
    bool canLoadAudio() const override { return true; }

    /** A library or store item, which is downloaded if need be. */
    void loadAudio (const juce::ValueTree& item);
    void loadAudio (const juce::AudioBuffer<float>&);

    /** A store link to a clip or a preset: loads its local file, or else downloads it. */
    void loadLink (const juce::URL&);

    /** Loads the file and leaves the cues and the metadata of the clip before it. */
    void loadFileIntoClip (const juce::File&);

    void setClipLength (int numSamples, bool discardContent);
    bool exportToFile (const juce::File& file) { return clip.saveClipToFile (file); }

    /** Empty unless the clip's file exists. */
    juce::String getLoadedFilePath() const;
    juce::String getTrackTitle() const;
    juce::String getTrackArtist() const;

    float getCachedRMS (int start, int numSamples, int channel)
    {
        return clip.getCachedRMS (start, numSamples, channel);
    }
    void buildCachedArray (int binSize) { clip.buildCachedArray (binSize); }
    void refreshCache();

    //==============================================================================
    // The store and the library: message thread

    juce::PopupMenu getLoadMenu();
    void loadMenuCallback (int itemId);
    void triggerLoadDialog();
    ScannerPresetUploader& scanAndUploadPresets();

    bool loadedAudioIsPreview() const;
    bool isPresetOwned() override { return ! loadedAudioIsPreview(); }
    void setPresetOwned (bool owned) override;
    void checkOwnership();
    void refreshAssetMeta (bool synchronous);
    void uploadAssets (bool asAdministrator) override;
    void purchaseCurrentClip();
    bool isDownloading() const { return api.isDownloading(); }
    float getDownloadProgress() const noexcept { return api.getDownloadProgress(); }

    //==============================================================================
    // Views: message thread

    juce::Colour getStateColour() const;
    juce::Path getStatePath() const;
    std::unique_ptr<juce::Component> getPad();
    juce::Component* createNativeUI() override;

    //==============================================================================
    /** Audio thread, after processBlock(). Adds the block's clip audio, unless another strip is soloed. */
    void mixOutputTo (juce::AudioBuffer<float>& destination) const;

    /** Not the audio thread. Both take the top processor's settings. */
    void loadSettings (juce::ValueTree settings);
    void saveSettings (juce::ValueTree settings);
    using InternalPlugin::loadSettings;
    using InternalPlugin::saveSettings;
    void loadScene (juce::ValueTree) override;

    /** Samples that no file holds yet are written to a new one first. */
    void saveScene (juce::ValueTree) override;

    const juce::String getName() const override { return "Sample Player"; }
    void prepareToPlay_internal (double sampleRate, int blockSize) override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using InternalPlugin::processBlock;
    void processBlock_internal (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    bool processBlockAtRest (juce::AudioBuffer<float>&) override;
    bool mayBeAtRest() const noexcept override;
    void globalFocusChanged() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void API_InfoFinished (API_Adaptor::Response) override;
    void API_DownloadFinished (API_Adaptor::Response) override;

private:
    struct PlayPoint
    {
        double position; ///< in the clip; for a relative point, the distance
        int offset;      ///< in the block
        float gain;
        bool isRelative = false;
    };

    /** While one lives, the player is stopped, records nothing and leaves its samples to the calling thread. */
    class ScopedReplacement
    {
    public:
        explicit ScopedReplacement (SamplePlayer&);
        ~ScopedReplacement() { --player.numSilencers; }

    private:
        SamplePlayer& player;
        const juce::ScopedLock replacing;
    };

    /** Room for the play points of an ordinary block; a block that brings more keeps them all. */
    static constexpr size_t reservedPlayPoints = 256;

    void set (PlayerParam::Index at, float value) { param (at).setParamValue (value); }
    bool isOn (PlayerParam::Index at) const noexcept { return param (at).isOn(); }
    bool isLoop() const noexcept { return playMode == PlayMode::Loop; }
    bool hasPlayHead() const noexcept { return getPlayHeadForMembers() != nullptr; }
    // The bar that the host's phase counts, which the player's entries, exits and sync tempo are measured against:
    // without a time signature the shared measure's 44100 samples would part from the host's two beats.
    int getMeasureLength() const noexcept { return shared->getMeasureLengthOfPhase(); }
    double getHostSampleInMeasure() const;

    /** Shows a state on its button without asking the dispatcher for it again. */
    void showOnButton (int at, bool on);
    void addButtonParams();
    void addSoundParams();
    void addSyncParams();
    void resetSampler();
    void resetSpeeds();
    void setEnvelopeForOneShots();

    // Rendering
    void renderFadesWhileSkipped (int numSamples);
    void renderStopped (int numSamples) noexcept;
    bool restsUnderLock (int numSamples) noexcept;
    bool restsAsLeft (int numSamples) noexcept;
    bool restsUnguarded() noexcept;
    bool buttonsRest() noexcept;
    bool waitsForMeasure (bool isLoopOn, bool isLoopRunning) const noexcept;
    void processInsetLoop (int numSamples);
    void buildPlayRealTime();
    void launchChanged (RealTimeCurve);
    void launchPressed (RealTimeCurve);
    void cueChanged (int cue, RealTimeCurve);
    void dropTimedPoints();
    void queue (const PlayPoint&);
    void queueAtCue (int cue, RealTimeCurve press);
    double getCuePosition (int cue) const noexcept;
    void applyVelocities();
    void setVelocity (float velocity);
    /** The block's speeds, which stay valid until it is done. */
    std::span<const float> buildFreqPath (int numSamples);
    void buildOutput (const juce::AudioBuffer<float>& input);
    void clearAfterLongPress();
    void followSampleRate (double sampleRate);

    // Measure-aligned changes
    void checkRollovers (int numSamples);
    void checkEntry (double window);
    void checkExit (double window);

    // Recording
    void recordBuffer (const juce::AudioBuffer<float>& input);
    void appendToRecording (const juce::AudioBuffer<float>& input);
    void stackLayer (const juce::AudioBuffer<float>& input);
    void stopRecording();
    void endRecordingAndStacking();
    void recordFinished();

    // Loading and saving
    void loadDownloadedFile (const juce::File&);
    void loadClipFinished();
    void createBasicMetaData();
    void loadAssetIfEmpty();
    void saveUnsavedSamples();
    void loadMarkers (const juce::ValueTree& own);

    static inline std::atomic<SamplePlayer*> focusedSampler { nullptr };

    std::atomic<int> index;
    std::atomic<TurntableManager*> manager { nullptr };
    std::atomic<Turntable*> deck { nullptr };
    ADSRMod envelope;
    AudioClip clip;
    MidiParam loopIn { "In" }, loopOut { "Out" };
    std::array<std::atomic<float>, numCues> cuePoints;
    std::atomic<PlayMode> playMode { PlayMode::OneShot };
    std::atomic<int> entryType { 1 }; ///< 0 enters at once
    std::atomic<int> tempoEntryType { 1 };
    std::atomic<bool> soloEntryType { false };
    std::atomic<bool> mouseHeld { false };
    std::atomic<double> slipTarget { 0.0 };

    /** Taken before the transport's lock, and never by the audio thread. */
    juce::CriticalSection replacementLock;
    std::atomic<int> numSilencers { 0 };

    /** A lock that counts how often it has been taken, so that a thread that held it last can tell that nobody has
        changed what it guards since. */
    class TransportLock
    {
    public:
        void enter() const noexcept
        {
            lock.enter();
            count();
        }

        bool tryEnter() const noexcept
        {
            if (! lock.tryEnter())
                return false;

            count();
            return true;
        }

        void exit() const noexcept { lock.exit(); }

        /** Any thread. Moves as soon as another thread has taken the lock, before it changes anything. */
        juce::uint32 getEntries() const noexcept { return entries.load (std::memory_order_relaxed); }

    private:
        /** Only the holder of the lock counts, so the count needs no read-modify-write of its own. */
        void count() const noexcept
        {
            entries.store (entries.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        }

        juce::CriticalSection lock;
        mutable std::atomic<juce::uint32> entries { 0 };
    };

    using TransportGuard = juce::GenericScopedLock<TransportLock>;

    /** Guards the group below. Its atomics may be read without it. */
    TransportLock transportLock;
    std::atomic<SamplerState> playState { SamplerState::Empty };
    std::atomic<bool> recording { false }, stacking { false };
    std::atomic<double> writePosition { 0.0 };
    std::atomic<float> currentSpeed { 0.0f };
    std::vector<PlayPoint> playPoints;
    ClipVoice voice;
    bool loopOn = false, loopRunning = false;
    bool stopPending = false, stackPending = false, stackHasWrapped = false;
    float stackFade = 0.0f, velocityGain = 1.0f;
    int recordStartOffset = 0;
    std::optional<int> takeStart; ///< empty until a recording's first block

    // The audio thread's own
    std::vector<float> speedArray;
    juce::SmoothedValue<float> speedRamp;

    /** "Speed" as a ratio, and the semitones that it was worked out from. */
    struct SpeedRatio
    {
        float semitones = 0.0f, ratio = 1.0f;
    };
    SpeedRatio speedRatio;

    std::optional<double> sliceAnchor, lastTriggerSeconds;

    /** What the buttons were last seen to hold at rest, and the player's count of changes before that look. */
    struct QuietButtons
    {
        std::uint64_t changes = 0;
        bool launchIsOn = false;
    };
    std::optional<QuietButtons> quietButtons;

    /** How the last block that rested under the transport's lock left it, with that lock's count of entries. */
    struct LeftAtRest
    {
        juce::uint32 entries = 0;
        int numSamples = 0;
        bool loopOn = false, loopRunning = false;
    };
    std::optional<LeftAtRest> leftAtRest;
    double clockSeconds = 0.0;
    bool gateWasReleased = false, blockWasRendered = false;

    // The message thread's own
    int numLoadsSeen = 0;
    std::unique_ptr<juce::FileChooser> fileChooser;
    std::unique_ptr<ScannerPresetUploader> uploader;

    std::unique_ptr<SamplePlayerMidiAdaptor> midiAdaptor;
    LoopRecordHelper recordHelper { clip.getMemory(), replacementLock };
    DeferredCall focusRequest { [this] { focus(); } };
    DeferredCall recordRequest { [this]
                                 {
                                     if (! isLoaded())
                                         recordNewClip();
                                 } };
    DeferredCall longPressRequest { [this] { clearAfterLongPress(); } };
    DeferredCall ownershipRequest { [this] { checkOwnership(); } };
    DeferredCall assetRequest { [this]
                                {
                                    if (! isLoading())
                                        loadAssetIfEmpty();
                                } };

    JUCE_DECLARE_WEAK_REFERENCEABLE (SamplePlayer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplePlayer)
};
} // namespace spinroll
