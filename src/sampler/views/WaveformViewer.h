#pragma once

#include "sampler/views/WaveNavigator.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
/** The large waveform of a sample player, with its play head and its cues. A press plays from there and a drag scrubs.
    It takes dropped files, paths and store links. The player may be null, and may go away. It repaints only while the
    player moves or changes: a subclass that paints from more gives setFrameContent a description of its own.
    Message thread only.
*/
class WaveformViewer : public SyncRepaintComponent,
                       public juce::DragAndDropTarget,
                       public juce::FileDragAndDropTarget,
                       private juce::ChangeListener,
                       private juce::Timer
{
public:
    explicit WaveformViewer (SamplePlayer*);
    ~WaveformViewer() override;

    /** Null is ignored. */
    void setSamplePlayer (SamplePlayer*);
    SamplePlayer* getSamplePlayer() const noexcept { return player; }

    /** Takes over the player's clip, cues and state. */
    void refreshUI();

    /** Replaces what a click on a cue's marker does. */
    void setCueClick (const std::function<void (int cue)>&);

    /** -1 while the player neither plays nor records, or the head is outside the view. */
    float getPlayPos_X() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;

    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails&) override { setDragHover (true); }
    void itemDragExit (const SourceDetails&) override { setDragHover (false); }
    void itemDropped (const SourceDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray&) override { return true; }
    void fileDragEnter (const juce::StringArray&, int, int) override { setDragHover (true); }
    void fileDragExit (const juce::StringArray&) override { setDragHover (false); }
    void filesDropped (const juce::StringArray&, int x, int y) override;

protected:
    static constexpr int narrowestPainted = 70, tallestCompact = 30;

    bool hasClip() const noexcept { return player != nullptr && player->hasSamples(); }
    float getFractionAt (int x) const noexcept { return window.getFractionAt ((float) x, getWidth()); }
    const juce::Path& getOutline();
    void paintEdges (juce::Graphics&) const;
    juce::Button& getLoadButton() noexcept { return loadButton; }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void timerCallback() override;
    void setUpButtons();
    void loadButtonClicked();
    void selectMarker (int cue);
    void setDragHover (bool isHovering);
    void endScrub();
    int getPositionAt (int x) const noexcept;

    void RebuildPath();
    void describeFrame (FrameContent&) const;
    void paintCompact (juce::Graphics&) const;
    void paintEmpty (juce::Graphics&) const;
    void paintClip (juce::Graphics&);
    void paintGlow (juce::Graphics&, float headX) const;

    juce::WeakReference<SamplePlayer> player;
    ClipWindow window;
    juce::Path outline;
    juce::ColourGradient fill;
    juce::Colour baseColour;
    int ticksSinceRebuild = 0;
    std::optional<int> scrubTarget;
    bool isHeld = false, dragIsHovering = false;

    std::unique_ptr<WaveNavigator> navigator;
    juce::OwnedArray<PositionIndicator> markers;
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton purchaseButton { "unlock", juce::DrawableButton::ImageOnButtonBackground };
    juce::TextButton refreshButton { "refresh" };
};
} // namespace spinroll
