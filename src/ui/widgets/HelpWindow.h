#pragma once

#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
/** A panel that shows the tooltip of whichever component takes the keyboard focus. */
class HelpWindow : public ColorShiftingComponent,
                   private juce::FocusChangeListener
{
public:
    HelpWindow();
    ~HelpWindow() override;

    const juce::String& getText() const noexcept { return helpText; }

    void paint (juce::Graphics&) override;

private:
    void globalFocusChanged (juce::Component* focused) override;

    juce::String helpText;
};
} // namespace spinroll
