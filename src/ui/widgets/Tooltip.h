#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A bubble under a juce::Slider with the slider's name and value. Add it to the slider as a listener. */
class Tooltip : public ColorShiftingComponent,
                public juce::Slider::Listener,
                public juce::DeletedAtShutdown
{
public:
    /** The bubble ignores value changes until it is active. */
    void setActive (bool shouldBeActive) noexcept { active = shouldBeActive; }
    const juce::String& getText() const noexcept { return bubbleText; }

    void paint (juce::Graphics&) override;
    void sliderValueChanged (juce::Slider*) override;

private:
    bool active = false;
    juce::String bubbleText;
};
} // namespace spinroll
