#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class ConvolutionProcessor;

/** The convolver's view of its impulse response: a framed box with the name of the loaded file, which brightens under
    the mouse and with the keyboard focus. The convolver must outlive it.
*/
class IR_Histogram : public juce::Component,
                     private juce::Timer
{
public:
    explicit IR_Histogram (ConvolutionProcessor& convolver);

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { repaint(); }

    ConvolutionProcessor& convolver;
};

/** The convolver's editor: its mix, and the view of its impulse response. */
class FIRImpulseFilterUI : public EffectEditor
{
public:
    explicit FIRImpulseFilterUI (ConvolutionProcessor& convolver);

    IR_Histogram& getView() noexcept { return view; }

    void resized() override;

private:
    IR_Histogram view;

    // Prepared for loading a file, but the editor does not show it.
    juce::DrawableButton loadButton { "load", juce::DrawableButton::ImageFitted };
};
} // namespace spinroll
