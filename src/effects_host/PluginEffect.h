#pragma once

#include "core/AudioNode.h"
#include "core/params/MidiParam.h"
#include "core/params/ObjectWithParamArray.h"
#include "effects_host/PluginStateReader.h"
#include "effects_host/StepFader.h"
#include "effects_host/WetDryRamp.h"
#include "support/DeferredListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace spinroll
{
class EffectsHost;
class InternalPlugin;
class MySharedData;
class ParameterMirrors;

/** Runs the one plug-in of a slot, internal or external, with a wet/dry mix of its own.

    Its parameter list mirrors the plug-in's, for knobs and MIDI learn, and its strip meters the wet signal. Plug-ins
    are created, given their state and deleted on the message thread, and the audio thread never waits for any of
    that: meanwhile the slot passes its input on.
*/
class PluginEffect : public juce::ReferenceCountedObject,
                     public AudioNode,
                     public juce::ChangeBroadcaster,
                     public ObjectWithParamArray,
                     private juce::AudioProcessorListener,
                     private juce::ChangeListener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PluginEffect>;

    /** The list is never shorter than this. */
    static constexpr int numInitialParams = 10;

    explicit PluginEffect (EffectsHost* host);
    ~PluginEffect() override;

    MidiParam& getEnabledParam() noexcept { return enabled; }
    MidiParam& getMixParam() noexcept { return mix; }
    MidiParam& getLiveParam() noexcept { return live; }

    // What it holds: any thread but the audio thread

    bool isLoaded() const noexcept { return loaded; }
    bool isNativeEffect() const;
    bool isInstrument() const { return getLoadedPluginDesc().isInstrument; }
    int getUID() const { return getLoadedPluginDesc().uniqueId; }
    juce::PluginDescription getLoadedPluginDesc() const;

    /** "Effect" while it is empty. */
    juce::String getName() const;

    /** Any thread; never waits. True while an internal effect loads its state. */
    bool isLoading() const;

    /** Keeps the plug-in alive for as long as the caller holds on to it. */
    std::shared_ptr<juce::AudioPluginInstance> getSharedInstance() const;

    // Message thread

    juce::AudioPluginInstance* getInstance() const { return getSharedInstance().get(); }
    InternalPlugin* getInternalPlugin() const;

    /** Null once the chain has gone. */
    EffectsHost* getHost() const;

    /** The slot's place in its chain, or -1. */
    int getIndex() const;

    ParameterValueObject* getParamAsValue (int index) override;
    bool hasCustomUI() const noexcept { return false; }

    /** Holds a ready instance in place of the present one. */
    void setPlugin (std::unique_ptr<juce::AudioPluginInstance> newInstance);

    /** Creates an external plug-in, unless it is the one held. On failure the user is told, what was held stays, and
        the result is false. */
    bool loadPlugin (const juce::PluginDescription& description, bool shouldBeEnabled);
    void removePlugin();

    /** Connects the controls and the parameter list to the plug-in. */
    void linkParameters();

    /** Applies the stored scene if it is this plug-in's. Otherwise an internal effect loads its default preset. */
    void refreshState();

    void loadScene (juce::ValueTree scene);

    /** In live mode a MIDI control holds the effect on, instead of toggling it. */
    void setLiveMode (bool isLive);

    // Any thread but the audio thread

    /** The scene that refreshState() applies. It is copied on the way in and out. */
    void setStoredScene (const juce::ValueTree& scene);
    juce::ValueTree getStoredScene() const;
    void clearState() { setStoredScene ({}); }

    void saveScene (juce::ValueTree scene);
    void saveMap (juce::ValueTree map);
    void loadMap (juce::ValueTree map);

    /** Prepares the plug-in, and those that come after it. */
    void prepareToPlay (double sampleRate, int blockSize);

    /** Also on the audio thread. Without a play head, the plug-in gets the shared transport. */
    void setPlayHead (juce::AudioPlayHead* playHead);
    void setFadeSpeed (int samples) noexcept { wetRamp.setLength (samples); }

    /** Audio thread. Channels beyond the first two pass unchanged. The plug-in may change the MIDI. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Audio thread, after processBlock(). False when the block's MIDI went to no plug-in but one of our own, which
        only ever adds to the MIDI that it is given. */
    bool mayHaveRewrittenMidi() const noexcept { return midiWentToOtherMaker; }

    /** Audio thread. True while the slot is empty with its fade done, when a block passes through it untouched. */
    bool restsEmptyNow() const noexcept { return restsEmpty && ! loaded.load(); }

private:
    /** While one lives, the audio thread leaves the plug-in alone. */
    class ScopedPause
    {
    public:
        explicit ScopedPause (PluginEffect& effectToPause);
        ~ScopedPause() { --effect.numPauses; }

    private:
        PluginEffect& effect;
    };

    struct PlaySettings
    {
        double sampleRate = 0.0;
        int blockSize = 0;

        bool operator== (const PlaySettings&) const = default;
    };

    static constexpr int wetRampSamples = 1000;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { changeMessage.trigger(); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    std::array<MidiParam*, 3> getControls() noexcept { return { &enabled, &mix, &live }; }
    void applyLiveMode();

    void hold (std::unique_ptr<juce::AudioPluginInstance> newInstance, const juce::PluginDescription& description);
    void exchangeInstance (std::shared_ptr<juce::AudioPluginInstance> next, const juce::PluginDescription& description);
    void dropInstance();
    PlaySettings getPlaySettings() const;
    void prepareInstance (juce::AudioPluginInstance& plugin, PlaySettings settings);
    void sizeBuffersFor (const juce::AudioPluginInstance& plugin, PlaySettings settings);

    void learnFrom (juce::MidiBuffer& midi);
    void cutWetSignal() noexcept;
    void copyToWorkBuffer (const juce::AudioBuffer<float>& buffer);
    void runInstance (juce::MidiBuffer& midi);
    void mixInto (juce::AudioBuffer<float>& buffer);

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::WeakReference<EffectsHost> host;

    MidiParam enabled;
    MidiParam mix;
    MidiParam live;

    /** The controls' own values, which they return to after sharing those of an internal effect. */
    std::array<ParameterValueObject::Ptr, 3> ownValues;

    /** Held by the audio thread while it runs the plug-in, and by others only for a moment. */
    juce::CriticalSection effectLock;

    /** Guards what other threads read while the plug-in runs. The instance is exchanged under both locks. */
    juce::CriticalSection infoLock;

    std::shared_ptr<juce::AudioPluginInstance> instance;
    InternalPlugin* internalInstance = nullptr;
    std::unique_ptr<ParameterMirrors> mirrors;
    PluginStateReader stateReader;
    juce::PluginDescription loadedDescription;
    juce::ValueTree storedScene;
    PlaySettings playSettings;
    std::atomic<juce::AudioPlayHead*> playHeadOfChain { nullptr };
    std::atomic<bool> loaded { false };
    std::atomic<int> numPauses { 0 };

    /** Audio thread. The slot was empty at the end of the last block, with its fade done: until a plug-in comes, a
        block has nothing to do here and need not take the lock. */
    bool restsEmpty = false;

    /** Audio thread. The last block's MIDI was given to another maker's plug-in. */
    bool midiWentToOtherMaker = false;

    // Under effectLock
    int instanceBlockSize = 0;
    WetDryRamp wetRamp { 0.0f, wetRampSamples };
    StepFader stepFader;
    juce::AudioBuffer<float> workBuffer;
    juce::MidiBuffer midiOfPart;

    DeferredListener paramListener { *this };
    DeferredCall changeMessage { [this] { sendChangeMessage(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEffect)
};
} // namespace spinroll
