#pragma once

#include "effects_host/EffectsHost.h"

namespace spinroll
{
/** A handle on an effects chain that views share. It does not keep the chain alive, forwards its change messages, and
    can be pointed at another chain unless it is locked. Message thread only. */
class EffectsReferencer : public juce::ChangeBroadcaster,
                          public juce::ReferenceCountedObject,
                          private juce::ChangeListener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<EffectsReferencer>;

    explicit EffectsReferencer (EffectsHost* host = nullptr);
    ~EffectsReferencer() override;

    /** Null when there is no chain, or it has gone. */
    EffectsHost* getEffectsHost() const noexcept { return chain.get(); }
    void setEffectsHost (EffectsHost* host);

    /** The display name of the chain's host, or "none". */
    juce::String getEffectHostName() const;

    juce::Value& getReferenceName() noexcept { return referenceName; }

    bool isLocked() const noexcept { return locked; }
    void setLocked (bool shouldBeLocked) noexcept { locked = shouldBeLocked; }

    /** The MIDI maps of the chain's slots. A reference that is named for the "current" chain has none of its own. */
    void saveMap (juce::ValueTree map);
    void loadMap (juce::ValueTree map);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { sendChangeMessage(); }
    bool hasOwnMap() const;

    juce::WeakReference<EffectsHost> chain;
    juce::Value referenceName { juce::var ("dynamic item") };
    bool locked = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (EffectsReferencer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectsReferencer)
};
} // namespace spinroll
