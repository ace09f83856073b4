#pragma once

#include "core/AudioNode.h"
#include "core/params/MidiParam.h"
#include "core/params/ObjectWithParamArray.h"
#include "effects_host/WetDryRamp.h"
#include "support/DeferredListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace spinroll
{
class EffectsHost;
class InternalPlugin;
class MySharedData;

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
    void setPlayHead (juce::AudioPlayHead* playHead);
    void setFadeSpeed (int samples) noexcept { wetRamp.setLength (samples); }

    /** Audio thread. Channels beyond the first two pass unchanged. The plug-in's MIDI output replaces the input. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

private:
    class ScopedPause;

    static constexpr int wetRampSamples = 1000;
    static constexpr int numMixedChannels = 2;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    std::unique_ptr<juce::AudioPluginInstance> createPluginInstance (const juce::PluginDescription& description);
    void hold (std::unique_ptr<juce::AudioPluginInstance> newInstance, const juce::PluginDescription& description);
    void dropInstance();
    void prepareInstance (juce::AudioPluginInstance& plugin);

    void linkToInternal (InternalPlugin& plugin);
    void linkToExternal (juce::AudioPluginInstance& plugin);
    void readMirrorsFrom (juce::AudioPluginInstance& plugin);
    void sendMirrorToPlugin (juce::ChangeBroadcaster* source);
    void applyLiveMode();

    void learnFrom (juce::MidiBuffer& midi);
    void copyToWorkBuffer (const juce::AudioBuffer<float>& buffer);
    void runInstance (juce::MidiBuffer& midi);
    void mixInto (juce::AudioBuffer<float>& buffer);
    void fadeOutStep (juce::AudioBuffer<float>& buffer) noexcept;

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::WeakReference<EffectsHost> host;

    MidiParam enabled;
    MidiParam mix;
    MidiParam live;

    /** What each mirror of an external plug-in held when the two last agreed. Message thread. */
    std::vector<float> agreedValues;
    std::atomic<bool> mirrorsExternalPlugin { false };

    /** Held by the audio thread while it runs the plug-in, and by others only to exchange or to pause it. */
    juce::CriticalSection effectLock;

    /** Guards what other threads read while the plug-in runs. The instance is exchanged under both locks. */
    juce::CriticalSection infoLock;

    /** Keeps a plug-in from being prepared while another one takes its place. */
    juce::CriticalSection prepareLock;

    std::shared_ptr<juce::AudioPluginInstance> instance;
    InternalPlugin* internalInstance = nullptr;
    juce::PluginDescription loadedDescription;
    juce::ValueTree storedScene;
    std::atomic<bool> loaded { false };
    int numPauses = 0;

    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;
    std::atomic<int> instanceBlockSize { 0 };

    WetDryRamp wetRamp { 0.0f, wetRampSamples };
    juce::AudioBuffer<float> workBuffer;
    juce::MidiBuffer midiScratch;
    juce::MidiBuffer midiOfPart;

    /** How far the last output sample lay from the input, and what is left of that after the plug-in has gone. */
    std::array<float, numMixedChannels> lastWetOffset {};
    std::array<float, numMixedChannels> fadingStep {};
    int fadingSamplesLeft = 0;

    DeferredListener paramListener { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginEffect)
};
} // namespace spinroll
