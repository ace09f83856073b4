#pragma once

#include "core/params/MidiParam.h"
#include "turntable/views/LoopWaveform.h"
#include "turntable/views/ProcessorPanel.h"
#include "ui/widgets/QM_Button.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** A deck's slicer panel: eight buttons over a picture of the measure, the slice length and the play speed. */
class tt_Slicer : public ProcessorPanel
{
public:
    explicit tt_Slicer (Turntable&);

    void resized() override;

private:
    MidiParam overlap { "overlap", { 0.0f, 1.0f } };
    QM_Slider overlapSlider { &overlap }, stutterSlider, pitchSlider;
    LoopWaveform waveform;
    juce::OwnedArray<QM_Button> sliceButtons;
};
} // namespace spinroll
