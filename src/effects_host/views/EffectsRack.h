#pragma once

#include "effects_host/EffectsReferencer.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class EffectPanel;

/** The quick controls of an effects chain: a panel for each of its first four slots, which are added to the chain if
    it has fewer. The chain may go away. */
class EffectsRack : public ColorShiftingComponent,
                    public juce::TooltipClient,
                    private juce::ChangeListener
{
public:
    explicit EffectsRack (EffectsHost* host);
    ~EffectsRack() override;

    void setEffectHost (EffectsHost* host);
    void setNumEffectsToView (int count);

    /** Points each panel at the chain's slot in its place. */
    void refreshUI();

    juce::String getTooltip() override { return "Effects Rack\nQuick control of an effects chain"; }
    void paint (juce::Graphics&) override { refreshColors(); }
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }

    const EffectsReferencer::Ptr referencer { new EffectsReferencer() };
    juce::OwnedArray<EffectPanel> panels;
    int numPanelsWanted = 4;
};
} // namespace spinroll
