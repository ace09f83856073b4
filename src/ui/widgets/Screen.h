#pragma once

#include "ui/widgets/SettingsWindow.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
/** A dimmed layer over the main display that owns one component and centres it. It deletes itself, and the content
    with it, on a click beside the content or when the content hides; it lets go of a content that leaves or is deleted.
    Message thread only.
*/
class Screen : public juce::Component,
               private juce::ComponentListener,
               public juce::DeletedAtShutdown
{
public:
    /** Opens `content` in a SettingsWindow on a new screen. The window, attached or not, is deleted before
        `shownProcessor` is. A panel closes its window by hiding itself. Without a display nothing opens.
    */
    static void show (std::unique_ptr<juce::Component> content, const juce::String& title,
                      const juce::AudioProcessor* shownProcessor, float scale = SettingsWindow::standardScale);

    /** Create it with `new` and keep no pointer. A content with no width is shown at 300 by 450. */
    explicit Screen (std::unique_ptr<juce::Component> contentToShow,
                     const juce::AudioProcessor* shownProcessor = nullptr);
    ~Screen() override;

    void mouseDown (const juce::MouseEvent&) override { close(); }
    void childrenChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void componentVisibilityChanged (juce::Component&) override { close(); }
    void componentBeingDeleted (juce::Component&) override { releaseContentAndClose(); }

    void close();
    void releaseContentAndClose();

    std::unique_ptr<juce::Component> content;
    bool isOpen = false;
};
} // namespace spinroll
