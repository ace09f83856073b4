#pragma once

#include "turntable/views/ProcessorPanel.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class Turntable;

/** A deck's scratching parameters, laid out for MIDI mapping. Holding the fader touches the deck. */
class tt_ScratchControl : public ProcessorPanel
{
public:
    explicit tt_ScratchControl (Turntable&);

    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    Turntable& deck;
    QM_Slider scratchFader, frictionKnob, sensitivityKnob;
    QM_Button touchButton;
};
} // namespace spinroll
