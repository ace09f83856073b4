#pragma once

#include "effects_host/views/CollapsingRowUI.h"
#include "effects_host/views/DynamicControl.h"

namespace spinroll
{
/** Scrolls the row of the chain whose processor has the focus, or, while it is locked, of the chain that it shows.
    A known plug-in's identifier can be dropped onto it. */
class PadDetailsRow : public DynamicControl,
                      public juce::DragAndDropContainer,
                      public juce::DragAndDropTarget,
                      private juce::Timer
{
public:
    explicit PadDetailsRow (EffectsReferencer* reference);
    explicit PadDetailsRow (EffectsHost* host);

    /** Does nothing for null, or while the row is locked. */
    void setEffectsHost (EffectsHost* host);
    EffectsHost* getEffectsHost() override { return row.getEffectsHost(); }

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDropped (const SourceDetails&) override;

    bool keyPressed (const juce::KeyPress&, juce::Component*) override { return true; }
    using DynamicControl::keyPressed;
    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override { toFront (false); }
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}

private:
    void timerCallback() override;
    void setUpRow();
    void setUpLockButton();
    void nameAfter (const juce::String& chainName);

    juce::SharedResourcePointer<MySharedData> sharedData;
    const EffectsReferencer::Ptr sharedReference;
    juce::WeakReference<EffectsHost> lastFocusedHost;

    CollapsingRowUI row;
    juce::Viewport viewport { "prop view viewport" };
    juce::DrawableButton lockButton { "lock", juce::DrawableButton::ImageFitted };
};
} // namespace spinroll
