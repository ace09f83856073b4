#pragma once

#include "sampler/views/CueWaveform.h"
#include "turntable/views/ProcessorPanel.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
/** The hot-cue panel: a clip with its cues, over a trigger and a clear button for each. */
class CueControl : public ProcessorPanel,
                   private juce::Timer
{
public:
    /** Follows the focus among the players of the same instrument. Built without a player, it stays empty. */
    explicit CueControl (SamplePlayer*);

    /** Shows the deck's focused player, with the buttons on the deck's own cue parameters. */
    explicit CueControl (Turntable&);

    /** Null is ignored. */
    void setSamplePlayer (SamplePlayer*);
    SamplePlayer* getSamplePlayer() const noexcept { return player; }

    void resized() override;

private:
    void timerCallback() override;
    void buildButtons (InternalPlugin& source, int firstCue, int firstClearCue);

    juce::WeakReference<SamplePlayer> player;
    CueWaveform waveform { nullptr };
    juce::OwnedArray<QM_Button> buttons; ///< each cue's trigger, then its clear button
};
} // namespace spinroll
