#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A column of buttons, each of which opens or closes one panel beside it. At most one panel is open. */
class MiniView : public ColorShiftingComponent
{
public:
    MiniView();

    void addView (std::unique_ptr<juce::DrawableButton> button, std::unique_ptr<juce::Component> panel);

    /** Does what a click on that button does. */
    void togglePanel (int index);

    void paint (juce::Graphics&) override { refreshColors(); }
    void resized() override;

private:
    juce::OwnedArray<juce::DrawableButton> buttons;
    juce::OwnedArray<juce::Component> panels;
};
} // namespace spinroll
