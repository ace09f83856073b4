/*
 * Shows a goniometer, fed by the two channels of the processor's scope, behind a row of equally
 * wide knobs. The knobs are the base editor's sliders, however many there are.
 */
#include "effect_ui/StereoizerUI.h"

#include "effects/spectral/StereoizerProcessor.h"
#include "ui/widgets/Goniometer.h"

namespace spinroll
{
namespace
{
constexpr int margin = 10;
constexpr int topStrip = 150;
constexpr int knobGap = 4;
} // namespace

StereoizerUI::StereoizerUI (StereoizerProcessor& processor)
    : EffectEditor (processor),
      goniometer (std::make_unique<Goniometer> (processor.getScope().left, processor.getScope().right))
{
    addAndMakeVisible (*goniometer);
    setNaturalSize (400, 300);
}

// Defaulted here, where Goniometer is a complete type, as deleting it through the unique_ptr
// requires.
StereoizerUI::~StereoizerUI() = default;

void StereoizerUI::paint (juce::Graphics& g)
{
    refreshColors();
    g.fillAll (findColour (Palette::background));
}

void StereoizerUI::resized()
{
    goniometer->setBounds (getLocalBounds().reduced (4));
    goniometer->toBack();

    auto row = getLocalBounds().reduced (margin);
    // At 400 by 300 the knob row starts at 160 and is 130 high; four sliders would get 95 pixels
    // each, less the gaps.
    row.removeFromTop (juce::jmax (0, juce::jmin (topStrip, getHeight() - 2 * margin)));
    const int columnWidth = (getWidth() - 2 * margin) / juce::jmax (1, getNumSliders());

    for (int index = 0; index < getNumSliders(); ++index)
        slider (index).setBounds (row.removeFromLeft (columnWidth).reduced (knobGap));
}

juce::Component* StereoizerProcessor::createNativeUI()
{
    return new StereoizerUI (*this);
}

} // namespace spinroll
