/*
 * Shows a slider's name and value in a bubble below it, moved and redrawn on each value change
 * while active.
 */
#include "ui/widgets/Tooltip.h"

#include "support/JuceCompat.h"

namespace spinroll
{
void Tooltip::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::darkblue);
    g.setColour (juce::Colours::gold);
    g.drawRect (getLocalBounds().reduced (2), 2);
    g.setFont (compat::makeFont (30.0f, juce::Font::bold));
    g.drawText (bubbleText, getLocalBounds().reduced (10, 2), juce::Justification::centred, false);
}

void Tooltip::sliderValueChanged (juce::Slider* slider)
{
    constexpr int widthPerCharacter = 15, extraWidth = 20, height = 50, gap = 4;

    if (! active)
        return;

    // The width follows the text length: "Gain: 0.50" has 10 characters and gets 10 * 15 + 20 =
    // 170 pixels. The position is in screen coordinates.
    bubbleText = slider->getName() + ": " + juce::String (slider->getValue(), 2);
    setBounds (slider->getScreenX(), slider->getScreenY() + slider->getHeight() + gap,
               widthPerCharacter * bubbleText.length() + extraWidth, height);
    setVisible (true);
    repaint();
}
} // namespace spinroll
