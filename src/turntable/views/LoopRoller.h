#pragma once

#include "turntable/views/PhaseMonitor.h"
#include "turntable/views/ProcessorPanel.h"
#include "turntable/views/TrackLoopControl.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class SamplePlayer;

/** The loop-roll panel of a deck or of a sample player: the row of lengths, a speed fader and the roll button. */
class LoopRoller : public ProcessorPanel
{
public:
    explicit LoopRoller (Turntable&);
    explicit LoopRoller (SamplePlayer&);

    void resized() override;

private:
    /** Where the source keeps the parameters that the panel shows. */
    struct ParamIndices
    {
        int smallSlider, length, trigger, play, sync, slip;
    };

    LoopRoller (InternalPlugin& source, const ParamIndices&, std::unique_ptr<QM_Slider> speed,
                std::unique_ptr<PhaseMonitor>);

    std::unique_ptr<PhaseMonitor> phaseMonitor;
    TrackLoopControl selector;
    std::unique_ptr<QM_Slider> speedControl;
    QM_Slider smallSlider, lengthSlider;
    QM_Button rollButton, playButton, syncButton, slipButton;
};
} // namespace spinroll
