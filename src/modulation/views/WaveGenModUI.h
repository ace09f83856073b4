#pragma once

#include "modulation/WaveGenMod.h"
#include "modulation/views/AutoModUI.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The editor of an LFO: its running wave, in which a drag sets the rate and the depth, above its knobs. */
class WaveGenModUI : public AutoModUI
{
public:
    explicit WaveGenModUI (WaveGenMod* lfo);

    void resized() override;

private:
    QM_Slider freq, amp, skew, phase, sync, range;
    WaveGeneratorGraph graph;
};
} // namespace spinroll
