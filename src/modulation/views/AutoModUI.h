#pragma once

#include "modulation/AutoMod.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class QM_Slider;

/** The base of the modulators' editors. It keeps the modulator alive. */
class AutoModUI : public ColorShiftingComponent
{
public:
    explicit AutoModUI (AutoMod::Ptr modulatorToEdit) : modulator (std::move (modulatorToEdit)) {}

    AutoMod* getModulator() const noexcept { return modulator.get(); }

    void paint (juce::Graphics&) override { refreshColors(); }

protected:
    void setModulator (AutoMod::Ptr other) { modulator = std::move (other); }
    void addKnob (QM_Slider& knob, const juce::String& tooltip = {});

private:
    AutoMod::Ptr modulator;
};
} // namespace spinroll
