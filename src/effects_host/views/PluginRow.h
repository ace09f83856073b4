#pragma once

#include "effects_host/views/DynamicControl.h"

namespace spinroll
{
/** A cell that holds one slot of a chain and follows its changes. */
class PluginRow : public DynamicControl,
                  private juce::ChangeListener
{
public:
    PluginRow (const juce::String& name, PluginReferencer* slotToShow);
    ~PluginRow() override;

    PluginReferencer& getSlot() const noexcept { return *slot; }

    /** Called whenever the slot has changed. */
    virtual void refreshUI() {}

    EffectsHost* getEffectsHost() override;
    juce::String getTooltip() override { return "Plugin Row"; }
    void paint (juce::Graphics&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    const PluginReferencer::Ptr slot;
};
} // namespace spinroll
