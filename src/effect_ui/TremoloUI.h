#pragma once

#include "effect_ui/LfoEffectUI.h"

namespace spinroll
{
class TremoloProcessor;

/** The tremolo's editor: its LFO framed by bars, depth up the left and rate along the bottom, under skew and mix. */
class TremoloUI : public LfoEffectUI
{
public:
    explicit TremoloUI (TremoloProcessor& processor);

    void resized() override;
};

} // namespace spinroll
