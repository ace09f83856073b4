#pragma once

#include "core/params/MidiParam.h"
#include "core/params/ObjectWithParamArray.h"
#include "effects_host/PluginReferencer.h"
#include "support/DeferredListener.h"
#include "support/HandOver.h"
#include "support/MidiCopy.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class InternalPlugin;
class MySharedData;

/** A chain of effect slots that run in series, with a wet/dry stage of its own.

    A chain has at least one slot and never loses one. It sends a change message whenever a slot does. Subclasses add
    controls of their own, with ids below firstControlId. Unless a function says otherwise, any thread but the audio
    thread may call it.
*/
class EffectsHost : public juce::ChangeBroadcaster,
                    public juce::ChangeListener,
                    public ObjectWithParamArray
{
public:
    /** The first cell of a plain chain's row. */
    class EffectsMixUI;

    using Cells = juce::OwnedArray<juce::Component>;

    /** Parameter p of slot s has the control id firstControlId + controlIdsPerSlot * s + p. */
    static constexpr int firstControlId = 2000;
    static constexpr int controlIdsPerSlot = 50;

    /** The most slots that a saved state or map can ask for. */
    static constexpr int maxLoadedSlots = 12;

    /** The owner may be null. */
    explicit EffectsHost (InternalPlugin* owner);
    ~EffectsHost() override;

    // Audio

    void prepareToPlay (double sampleRate, int blockSize);

    /** Any thread. */
    void setPlayHead (juce::AudioPlayHead* playHead);

    /** Audio thread, once a block. Runs MIDI learn for the chain's own parameters and for those of its slots. */
    void processMidi (juce::MidiBuffer& midi, juce::MidiBuffer& out);

    /** Audio thread. Runs the slots in place. Each gets the block's MIDI, which comes back unchanged. */
    void applyEffects (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Audio thread. True when applyEffects() would leave a silent block silent and the chain as it stands: every
        slot empty with its fade done, and the wet/dry ramp where it is heading. The slots are looked at again only
        after a change to them. */
    bool restsOnSilence() noexcept;

    /** Any thread, after a slot is added, removed or given a plug-in or none. */
    void noteSlotsChanged() noexcept { ++slotChanges; }

    /** The length of the wet/dry ramp, until the next prepareToPlay(). */
    void setFadeSpeed (int samples) noexcept { mixRamp.setLength (samples); }

    MidiParam& getMixParam() noexcept { return mix; }
    MidiParam& getEnableParam() noexcept { return enable; }

    // Slots

    /** Any thread. A load on another thread may be appending a slot meanwhile, so the count is read under the lock. */
    int getNumSlots() const
    {
        const juce::ScopedLock scope (slots.getLock());
        return slots.size();
    }

    /** Appends an empty slot, unless the calling thread has been asked to stop. */
    void addEffect();

    /** Adds slots until this one exists. Null when that cannot be done. */
    PluginReferencer::Ptr getPluginRef (int index);

    /** Null when there is no such slot. */
    PluginEffect* getEffect (int index) const;
    PluginEffect* getLastEffect() const { return getEffect (getNumSlots() - 1); }

    /** Null for an empty slot. Only the message thread can rely on it staying alive. */
    juce::AudioPluginInstance* getPlugin (int index) const;

    /** The first matching slot, or -1. */
    int getEffectWithName (const juce::String& name) const;
    int getIndexOfEffect (int uid) const;

    /** Asks the first free slot, or else a new one, for the plug-in. It arrives later, on the message thread. */
    void loadEffect (std::unique_ptr<juce::PluginDescription> description);

    /** The same for an entry of the known plug-ins. */
    void loadEffect (int knownPluginIndex);

    /** Message thread. Takes ownership of a ready instance and puts it into a free slot at once. */
    void loadEffect (juce::AudioPluginInstance* instance);

    /** Asks the wrapper's slot to become empty. */
    void removeEffect (PluginEffect* effect);
    void swapEffects (int a, int b);

    /** Any thread; never waits. True while an internal effect in a slot loads its state. */
    bool isLoading() const;

    // Names

    void setName (const juce::String& newName);
    juce::String getName() const { return chainName.toString(); }
    juce::Value& getNameValue() noexcept { return chainName; }

    /** What views call the chain's host. */
    void setHostDisplayName (const juce::String& newName) { hostDisplayName = newName; }
    const juce::String& getHostDisplayName() const noexcept { return hostDisplayName; }

    // State

    /** The child "effectsChain" of the scene. A load returns before the plug-ins exist. */
    void saveEffectsChain (juce::ValueTree scene);
    void loadEffectsChain (juce::ValueTree scene);

    /** The MIDI mappings of the slots and of the chain's wet/dry stage. */
    void saveMap (juce::ValueTree settings);
    void loadMap (juce::ValueTree settings);

    /** The slots' part of the map alone. */
    void saveSlotMaps (juce::ValueTree settings);
    void loadSlotMaps (juce::ValueTree settings);

    // Views: message thread

    MidiParam* getControlParameter (int controlId) override;
    juce::String getControlParameterName (int controlId) override;

    /** The names of the panels that createCustomControl() makes. */
    virtual juce::StringArray getListOfControls() { return {}; }
    virtual std::unique_ptr<juce::Component> createCustomControl (int) { return nullptr; }
    std::unique_ptr<juce::Component> createControlWithName (const juce::String& name);

    /** Makes the chain's processor the focused one. */
    virtual void focus() {}

    /** New cells for the chain's row: a mix view, a controls container, and a row for each slot. */
    virtual Cells buildUIArray();

    /** buildUIArray(), with the widths and the shown controls that saveUIState() last saw. */
    Cells getUIArray();

    /** One new cell of the plain chain's row; null for an index that has none. */
    std::unique_ptr<juce::Component> getControlComp (int index);

    void saveUIState (const Cells& cells);
    void reloadUIState (const Cells& cells);

    /** A submenu of control ids for each slot, and one of the known plug-ins. */
    juce::PopupMenu getEffectsAsMenu (int selectedControlId);

    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }

private:
    /** The slots in their order, as the audio thread runs them. The list owns none of them. */
    using Slots = std::vector<PluginReferencer*>;

    PluginReferencer* getSlot (int index) const { return slots.getObjectPointer (index); }
    int findEffect (const std::function<bool (const PluginEffect&)>& matches) const;
    void publishSlots();
    PluginReferencer::Ptr findOrAddFreeSlot();
    PluginEffect* getEffectOfControl (int controlId) const;
    void appendSlot();
    bool growTo (int count);

    /** Audio thread. Where the wet/dry ramp is heading, by the switch and the mix. */
    float readMixTarget() noexcept;

    juce::SharedResourcePointer<MySharedData> sharedData;
    InternalPlugin* const owner;

    juce::Value chainName;
    juce::String hostDisplayName;
    juce::ValueTree uiState { "UIState" };

    MidiParam mix;
    MidiParam enable;
    WetDryRamp mixRamp { 1.0f, 0 };
    juce::AudioBuffer<float> dryCopy;
    MidiHandOut slotMidi;
    HandOver<Slots> slotsOfBlock { std::make_unique<Slots>() };
    std::atomic<juce::uint32> slotChanges { 0 };

    /** The count of slot changes when every slot was last seen empty with its fade done, or -1. Set by the audio
        thread; isLoading() reads it too. */
    std::atomic<std::int64_t> changesSeenResting { -1 };
    std::optional<std::uint64_t> mixTargetReadAt; ///< the count of parameter changes when mixTarget was read
    float mixTarget = 0.0f;

    /** 0 until the chain has been prepared. */
    std::atomic<double> preparedSampleRate { 0.0 };
    std::atomic<int> preparedBlockSize { 0 };

    juce::ReferenceCountedArray<PluginReferencer, juce::CriticalSection> slots;
    juce::CriticalSection growthLock;
    DeferredListener slotListener { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (EffectsHost)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsHost)
};
} // namespace spinroll
