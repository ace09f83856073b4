#pragma once

#include "effect_ui/LfoEffectUI.h"

namespace spinroll
{
class FlangerProcessor;
class Goniometer;

/** The flanger's editor: its LFO with the rate, depth and shape knobs on the left, and a goniometer of the wet signal
    on the right, whose handle sets the feedback across and the spread upwards.
*/
class FlangerUI : public LfoEffectUI,
                  public juce::SettableTooltipClient
{
public:
    explicit FlangerUI (FlangerProcessor& processor);
    ~FlangerUI() override;

    void resized() override;

private:
    std::unique_ptr<Goniometer> goniometer;
};

} // namespace spinroll
