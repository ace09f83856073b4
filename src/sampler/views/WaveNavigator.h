#pragma once

#include "sampler/views/PositionIndicator.h"
#include "ui/style/ColorShiftingComponent.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace spinroll
{
/** The overview strip of a track. A drag moves its window sideways and zooms it up and down, which sends a change
    message. A dropped file goes straight into the player's clip.
*/
class WaveNavigator : public ColorShiftingComponent,
                      public juce::ChangeBroadcaster,
                      public juce::FileDragAndDropTarget,
                      private juce::ChangeListener
{
public:
    explicit WaveNavigator (SamplePlayer&);
    ~WaveNavigator() override;

    /** Ignored for a missing file, and for the one that is shown. */
    void setFile (const juce::File&);
    const juce::File& getFile() const noexcept { return file; }
    ClipWindow getWindow() const noexcept { return window; }

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override { widthAtPress = window.width; }
    void mouseDrag (const juce::MouseEvent&) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void filesDropped (const juce::StringArray&, int x, int y) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    juce::WeakReference<SamplePlayer> player;
    juce::File file;
    juce::AudioFormatManager formats;

    /** Made with the first track, since the cache starts a thread. */
    std::unique_ptr<juce::AudioThumbnailCache> cache;
    std::unique_ptr<juce::AudioThumbnail> thumbnail;

    ClipWindow window;
    float widthAtPress = 1.0f;
};
} // namespace spinroll
