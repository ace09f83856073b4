#pragma once

#include "sampler/SamplePlayer.h"
#include "turntable/views/ProcessorPanel.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/QM_ComboBox.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** A sample player's tempo, pitch and speed, its loop's length in measures, and its sync buttons. */
class SyncControl : public ProcessorPanel,
                    private juce::ChangeListener
{
public:
    /** The player must outlive the panel. */
    explicit SyncControl (SamplePlayer&);
    ~SyncControl() override;

    /** The tempo can be set only while "Sync Lock" is off. */
    void refreshUI();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void fillBoxes();

    SamplePlayer& player;
    QM_Slider tempoSlider, pitchSlider, freqSlider;
    juce::TextButton applyButton { "Apply" };
    QM_ComboBox lengthBox { "length" }, keyBox { "key" };
    QM_Button resyncButton, syncPositionButton, syncLockButton;
};
} // namespace spinroll
