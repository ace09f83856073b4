#pragma once

#include "sampler/views/TransportButtons.h"
#include "sampler/views/WaveformViewer.h"
#include "turntable/views/ProcessorPanel.h"

namespace spinroll
{
/** A sample player's transport panel: its waveform over the launch, play, stop, record and stack buttons. */
class SamplePlayerUI : public ProcessorPanel,
                       private juce::ChangeListener
{
public:
    explicit SamplePlayerUI (SamplePlayer&);
    ~SamplePlayerUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }

    juce::WeakReference<SamplePlayer> player;
    juce::DrawableButton saveButton { "save program", juce::DrawableButton::ImageOnButtonBackground };
    WaveformViewer waveform;
    PlayModeToggle modeToggle;
    LaunchButton launchButton;
    PlayButton playButton;
    StopButton stopButton;
    QM_Button recordButton, stackButton;
};
} // namespace spinroll
