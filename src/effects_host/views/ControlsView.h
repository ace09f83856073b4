#pragma once

#include "effects_host/views/ControlsContainer.h"

namespace spinroll
{
/** All of a chain's custom controls, stacked. Only the first starts unfolded. The reference may go away. */
class ControlsView : public ColorShiftingComponent,
                     public juce::DragAndDropContainer,
                     private juce::ChangeListener
{
public:
    explicit ControlsView (EffectsReferencer* reference);
    ~ControlsView() override;

    void refreshUI();

    void resized() override;
    void childBoundsChanged (juce::Component*) override { resized(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void showControlsOf (EffectsHost& host);

    const juce::WeakReference<EffectsReferencer> referencer;
    juce::WeakReference<EffectsHost> shownHost;
    juce::OwnedArray<ControlsContainer> containers;
    bool isArranging = false;
};
} // namespace spinroll
