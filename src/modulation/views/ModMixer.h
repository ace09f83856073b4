#pragma once

#include "modulation/views/ModSlider.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class InternalPlugin;

/** A small floating panel with one parameter's depth for each of its processor's modulators. On the desktop it takes
    the keyboard focus, and deletes itself when it loses that. The processor must outlive it. */
class ModMixer : public ColorShiftingComponent,
                 public juce::DeletedAtShutdown,
                 private juce::ChangeListener,
                 private juce::AsyncUpdater
{
public:
    ModMixer (InternalPlugin* processorToShow, int indexOfParam);
    ~ModMixer() override;

    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override { dragger.startDraggingComponent (this, event); }
    void mouseDrag (const juce::MouseEvent& event) override { dragger.dragComponent (this, event, nullptr); }
    void focusLost (FocusChangeType) override { closeUnlessFocused(); }
    void focusOfChildComponentChanged (FocusChangeType) override { closeUnlessFocused(); }
    void visibilityChanged() override { triggerAsyncUpdate(); }
    void parentHierarchyChanged() override { triggerAsyncUpdate(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleAsyncUpdate() override;
    void addColumn (int modIndex);
    void closeUnlessFocused();
    void close();

    InternalPlugin& processor;
    const int paramIndex;
    juce::OwnedArray<ModSlider> sliders;
    juce::OwnedArray<juce::DrawableButton> iconButtons;
    juce::ComponentDragger dragger;
    bool isClosing = false;
};
} // namespace spinroll
