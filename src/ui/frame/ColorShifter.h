#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A pop-up with three sliders that re-seeds the whole colour theme. Create it with `new`: it deletes itself when the
    user turns to something else.
*/
class ColorShifter : public ColorShiftingComponent,
                     private juce::Timer,
                     public juce::DeletedAtShutdown
{
public:
    explicit ColorShifter (juce::Colour seed);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void timerCallback() override;

    void addSlider (juce::Slider& slider, juce::Range<double> range, double value);
    void applyColour();

    juce::Slider hueSlider { "Color" }, saturationSlider { "Saturation" }, brightnessSlider { "Brightness" };
    int lastClickCount = juce::Desktop::getInstance().getMouseButtonClickCounter();
    bool hadFocus = false;
};
} // namespace spinroll
