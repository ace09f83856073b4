#pragma once

#include "effects_host/EffectsReferencer.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A chain's cells side by side, and a button that adds a slot. It makes itself as wide as they need. A cell that is
    dragged out of the window opens in a window of its own. The chain may go away. */
class CollapsingRowUI : public ColorShiftingComponent,
                        private juce::ChangeListener,
                        private juce::AsyncUpdater
{
public:
    /** Follows the reference, which may be null, to other chains. */
    explicit CollapsingRowUI (EffectsReferencer* reference);
    explicit CollapsingRowUI (EffectsHost* hostToShow);
    ~CollapsingRowUI() override;

    EffectsHost* getEffectsHost() const noexcept { return host.get(); }
    void setEffectsHost (EffectsHost* hostToShow);

    /** Replaces the cells by new ones of the same widths. */
    void rebuildRowItems();
    void addToUIList (std::unique_ptr<juce::Component> item);
    const EffectsHost::Cells& getItems() const noexcept { return items; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;
    void childrenChanged() override { triggerAsyncUpdate(); }
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    CollapsingRowUI (EffectsReferencer* reference, EffectsHost* hostToShow);

    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    /** Deletes the cells that have taken themselves out of the row. */
    void handleAsyncUpdate() override;

    bool showsSlotsOfHost() const;
    void addSlot();
    void tearOff (int itemIndex);
    int getItemHeight() const;

    const EffectsReferencer::Ptr referencer;
    juce::WeakReference<EffectsHost> hostOfReferencer;
    juce::WeakReference<EffectsHost> host;

    /** The chain that built the present items, and keeps their widths. */
    juce::WeakReference<EffectsHost> hostOfItems;

    juce::DrawableButton addButton { "add", juce::DrawableButton::ImageFitted };
    EffectsHost::Cells items;
    std::vector<SafePointer<juce::Component>> tornOffWindows;
    bool isArranging = false;
};
} // namespace spinroll
