#pragma once

#include "effects_host/PluginReferencer.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** Names the effect in a slot. A press opens the menu of effects. */
class EffectSelector : public ColorShiftingComponent,
                       private juce::ChangeListener
{
public:
    explicit EffectSelector (PluginReferencer* slotToShow);
    ~EffectSelector() override;

    juce::String getText() const;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    const PluginReferencer::Ptr slot;
};
} // namespace spinroll
