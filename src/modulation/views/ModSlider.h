#pragma once

#include "modulation/AutoMod.h"
#include "ui/style/SyncRepaintProxy.h"

namespace spinroll
{
/** A modulation depth from -100 % to 100 %, between two bars that show a modulator's output. Without a modulator it
    draws nothing. */
class ModSlider : public juce::Slider
{
public:
    explicit ModSlider (AutoMod::Ptr modulatorToShow);

    /** -1 to 1. Setting it tells nobody. */
    float getDepth() const;
    void setDepth (float depth);

    void paint (juce::Graphics&) override;

private:
    const AutoMod::Ptr modulator;
    SyncRepaintProxy repainter { this };
};
} // namespace spinroll
