#pragma once

#include "effects_host/PluginEffect.h"

namespace spinroll
{
class EffectRowUI;

/** One slot of an effects chain.

    Any thread but the audio thread may ask for another plug-in; the slot then creates, swaps or destroys the instance
    on the message thread and sends a change message. Its parameters, which are the ones that racks show and learn,
    share their values with those of the plug-in that it holds.
*/
class PluginReferencer : public juce::ChangeBroadcaster,
                         public juce::ReferenceCountedObject,
                         public ObjectWithParamArray,
                         private juce::ChangeListener,
                         private juce::AsyncUpdater
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PluginReferencer>;

    /** The number, from 1, goes into the ids of the slot's parameters. */
    PluginReferencer (EffectsHost* host, int number);
    ~PluginReferencer() override;

    /** Any thread. The wrapper lives as long as the slot. Null only after setPluginEffect (nullptr). */
    PluginEffect* getEffect() const noexcept { return effect; }

    /** Message thread. Null when the slot is empty. */
    juce::AudioPluginInstance* getPlugin() const;

    /** Message thread. Null unless the slot holds one of the product's own effects. */
    InternalPlugin* getInternalPlugin() const;

    /** Any thread. */
    bool isLoaded() const noexcept;
    bool isLoading() const;

    /** Empty, and not waiting for a plug-in. */
    bool isFree() const;

    /** Asks for a plug-in. With freshStart it is switched on and begins from its defaults; without, the slot's stored
        scene is applied if that is the same plug-in's. */
    void loadPlugin (const juce::PluginDescription& description, bool freshStart);

    /** Asks for the plug-in that was picked from a menu of the known effects, the known instruments or both. */
    void loadPlugin (int menuResult, bool effects, bool instruments);

    /** Asks for an empty slot. */
    void removePlugin();

    /** Message thread. Carries out the last request now. */
    void refreshLoadedPlugin();

    /** Message thread. Empties the slot at once. */
    void destroyPlugin();

    /** Message thread. Holds a ready instance from now on. */
    void adoptPlugin (std::unique_ptr<juce::AudioPluginInstance> instance);

    /** Message thread. Replaces the wrapper. */
    void setPluginEffect (PluginEffect* newEffect);

    /** A slot whose plug-in is missing, or does not exist yet, saves the scene that it was given. */
    void saveScene (juce::ValueTree slotState);
    void loadScene (juce::ValueTree slotState);

    void saveMap (juce::ValueTree map);
    void loadMap (juce::ValueTree map);

    void setSlotName (const juce::String& newName) { slotName = newName; }
    const juce::String& getSlotName() const noexcept { return slotName; }

    /** Message thread. Opens or raises the plug-in's window. */
    void showPlugUI();
    std::unique_ptr<EffectRowUI> getEffectRowItem();

    /** How all plug-in menus of the process are ordered. */
    static void setSortBy (juce::KnownPluginList::SortMethod method) noexcept;
    static juce::KnownPluginList::SortMethod getSortBy() noexcept;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void handleAsyncUpdate() override { refreshLoadedPlugin(); }
    void request (const juce::PluginDescription& description);
    void requestEmptySlot (PluginEffect& wrapper);
    bool holdWantedPlugin (PluginEffect& wrapper, const juce::PluginDescription& wanted);
    void resetParameters();

    juce::SharedResourcePointer<MySharedData> sharedData;
    juce::String slotName { "host" };

    /** A replaced wrapper is kept, because the audio thread or a view may still be using it. */
    juce::ReferenceCountedArray<PluginEffect> wrappers;
    std::atomic<PluginEffect*> effect { nullptr };

    juce::CriticalSection requestLock;
    juce::PluginDescription wantedDescription;
    int numRequests = 0;
    int numRequestsDone = 0;

    DeferredListener wrapperListener { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (PluginReferencer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginReferencer)
};
} // namespace spinroll
