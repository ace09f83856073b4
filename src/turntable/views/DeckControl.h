#pragma once

#include "turntable/views/ProcessorPanel.h"
#include "turntable/views/TT_DiscUI.h"
#include "turntable/views/TT_FreqGraph.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
/** The button of a deck's "Play". It shows the deck's state, not what a press would do. */
class TT_PlayPauseButton : public QM_Button
{
public:
    using QM_Button::QM_Button;

    void paint (juce::Graphics&) override;
};

/** The three rows for track, artist and time. Their texts are fixed. */
class TT_Info : public ColorShiftingComponent
{
public:
    void paint (juce::Graphics&) override;
};

/** The compact panel of a deck: platter, play button, info strip, speed plot and the sync buttons. */
class DeckControl : public ProcessorPanel
{
public:
    explicit DeckControl (Turntable&);

    void resized() override;

private:
    TT_PlayPauseButton playButton;
    QM_Button syncButton, slipButton;
    TT_DiscUI platter;
    TT_Info info;
    TT_FreqGraph speedPlot;
};
} // namespace spinroll
