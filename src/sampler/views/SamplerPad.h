#pragma once

#include "sampler/SamplePlayer.h"
#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/HeldGesture.h"

namespace spinroll
{
/** A sample player in a square: its state, and a beat of its clip around the play position. A press in the top left
    launches it or opens its load menu. It takes a dropped file, path, store link or plug-in. The player may go away.
*/
class SamplerPad : public SyncRepaintComponent,
                   public juce::DragAndDropTarget,
                   public juce::FileDragAndDropTarget,
                   private juce::ChangeListener
{
public:
    explicit SamplerPad (SamplePlayer&);
    ~SamplerPad() override;

    void paint (juce::Graphics&) override;
    void resized() override { levelPath.clear(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { releaseLaunch(); }
    void mouseExit (const juce::MouseEvent&) override { setDragHover (false); }

    bool isInterestedInDragSource (const SourceDetails&) override { return true; }
    void itemDragEnter (const SourceDetails&) override { setDragHover (true); }
    void itemDragExit (const SourceDetails&) override { setDragHover (false); }
    void itemDropped (const SourceDetails&) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override { return files.size() == 1; }
    void fileDragEnter (const juce::StringArray&, int, int) override { setDragHover (true); }
    void fileDragExit (const juce::StringArray&) override { setDragHover (false); }
    void filesDropped (const juce::StringArray&, int x, int y) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    bool isInLaunchArea (juce::Point<int>) const noexcept;
    void setDragHover (bool isHovering);
    void releaseLaunch();
    juce::PopupMenu buildContextMenu() const;
    void showMenu (juce::PopupMenu);

    juce::Colour getBaseColour() const;
    void build_wave_path();
    void paintDownload (juce::Graphics&, juce::Colour) const;
    void paintLevels (juce::Graphics&);
    void paintStateIcon (juce::Graphics&, juce::Colour) const;

    juce::WeakReference<SamplePlayer> player;
    HeldGesture launchGesture;
    juce::Path levelPath;
    bool dragIsHovering = false;
};
} // namespace spinroll
