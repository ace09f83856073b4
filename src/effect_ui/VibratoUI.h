#pragma once

#include "effect_ui/LfoEffectUI.h"

namespace spinroll
{
class VibratoProcessor;

/** The vibrato's editor: its LFO over a row of knobs. The graph's height is the vibrato's depth, not the LFO's
    amplitude, which the vibrato keeps at 1.
*/
class VibratoUI : public LfoEffectUI
{
public:
    explicit VibratoUI (VibratoProcessor& processor);

    void resized() override;
};

} // namespace spinroll
