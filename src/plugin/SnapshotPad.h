#pragma once

#include "plugin/SpinrollEditor.h"

namespace spinroll
{
class SamplePlayer;

/** One player's pad: takes a snapshot or plays the clip, and once there is a clip offers to clear it. */
class SpinrollEditor::Snapshot : public SyncRepaintComponent,
                                 private juce::ChangeListener
{
public:
    Snapshot (SpinrollProcessor& processor, int playerIndex);
    ~Snapshot() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { resized(); }

    SamplePlayer& player;
    QM_Button snapshotButton, clearButton;
};

} // namespace spinroll
