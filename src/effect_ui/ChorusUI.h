#pragma once

#include "effect_ui/LfoEffectUI.h"

namespace spinroll
{
class ChorusProcessor;

/** The chorus's editor: its LFO over a row of knobs, with a mark of the present delay at the top that moves left from
    the white centre line as the delay grows.
*/
class ChorusUI : public LfoEffectUI
{
public:
    explicit ChorusUI (ChorusProcessor& processor);

    void resized() override;
    void paintOverChildren (juce::Graphics&) override;

    /** Where the delay mark stands for the present delay. */
    int getDelayMarkX() const noexcept;

private:
    ChorusProcessor& chorus;
};

} // namespace spinroll
