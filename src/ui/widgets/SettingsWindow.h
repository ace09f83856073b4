#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A titled panel that owns one content component and shows it scaled, inside a Screen or free on the desktop.

    It owns itself: it is deleted by its close button, by the content hiding itself, or through FloatingWindows.
    Open one with Screen::show(). Message thread only.
*/
class SettingsWindow : public ColorShiftingComponent,
                       private juce::ComponentListener,
                       private juce::Timer,
                       public juce::DeletedAtShutdown
{
public:
    static constexpr float standardScale = 1.25f;

    SettingsWindow (juce::String windowTitle, std::unique_ptr<juce::Component> contentToShow,
                    float scaleFactor = standardScale);
    ~SettingsWindow() override;

    juce::Component* getContent() const noexcept { return content.get(); }
    const juce::String& getWindowTitle() const noexcept { return title; }

    /** Leaves the parent and becomes a free window. */
    void placeOnDesktop();

    /** Deletes every settings window, overlay and other floating window of the process. */
    static void closeAllSettingsWindows();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void childBoundsChanged (juce::Component*) override;

private:
    void componentVisibilityChanged (juce::Component&) override;
    void timerCallback() override;

    void fitToContent();

    const juce::String title;
    const float scale;
    std::unique_ptr<juce::Component> content;
    juce::TextButton closeButton { "X" };
    juce::DrawableButton desktopButton { "Desktop", juce::DrawableButton::ImageFitted };
    juce::ComponentDragger dragger;
    bool isDraggingTitle = false;
};
} // namespace spinroll
