#pragma once

#include "sampler/SamplePlayer.h"
#include "turntable/views/ProcessorPanel.h"
#include "turntable/views/TT_DiscUI.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** Links a sample player to the first or the second deck. The platter and the sliders beside it are only a picture. */
class ttControlRowUI : public ProcessorPanel
{
public:
    explicit ttControlRowUI (SamplePlayer&);

    void resized() override;

private:
    TT_DiscUI platter { nullptr };
    MidiParam freq { "freq" }, scratch { "scratch" };
    QM_Slider freqSlider { &freq }, scratchSlider { &scratch };
    juce::TextButton firstDeckButton { "Toggle I " }, secondDeckButton { "Toggle II" };
};
} // namespace spinroll
