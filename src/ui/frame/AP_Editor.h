#pragma once

#include "support/WindowEventRelay.h"
#include "ui/frame/AP_Layout.h"
#include "ui/frame/WindowGlow.h"
#include "ui/widgets/HeldGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
/** The editor of every processor. It scales the frame to the window at a fixed aspect ratio, remembers the window's
    size and the colour theme, and in "live" mode engages the processor while the mouse is down. Message thread only.
*/
class AP_Editor : public juce::AudioProcessorEditor,
                  private juce::Timer
{
public:
    /** The view's size when it is handed over is its natural size. A null view gives an empty frame. */
    AP_Editor (std::unique_ptr<juce::Component> nativeUI, InternalPlugin& shownProcessor);
    ~AP_Editor() override;

    AP_Layout& getLayout() noexcept { return layout; }
    WindowGlow& getGlow() noexcept { return glow; }

    void setToolbarVisible (bool shouldBeVisible) { layout.setToolbarVisible (shouldBeVisible); }

    /** -1 selects the window's second rendering engine, where it has two. */
    void setRenderer (int index);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void parentHierarchyChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    void timerCallback() override;
    void keepStandaloneWindowOnScreen();

    juce::var readSetting (const juce::Identifier& key, const juce::var& fallback) const;
    void applyStoredSeed();
    void applySettingsOnceLoaded();
    void setUpRendererButton();
    void applySizeLimits();
    void applyStoredSize();
    void fitLayout();
    bool hasMiniView() const;

    InternalPlugin& plugin;
    juce::SharedResourcePointer<MySharedData> sharedData;
    AP_Layout layout;
    juce::TextButton rendererButton { "D2D" };
    WindowGlow glow;
    juce::Point<int> lastScreenPosition;
    HeldGesture liveGesture;
    WindowEventRelay queuedEvents { *this };
    bool isFitting = false;
    bool awaitsSettings = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AP_Editor)
};
} // namespace spinroll
