/*
 * Shows the name of the convolver's impulse file in a framed box, either alone or in an editor
 * with the mix slider. The box asks the convolver for the file at each paint and repaints twice a
 * second, so a newly loaded file appears without any change message.
 */
#include "effect_ui/FIRImpulseFilterUI.h"

#include "effects/spectral/ConvolutionProcessor.h"
#include "support/JuceCompat.h"
#include "ui/style/Icons.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int repaintMs = 500;
constexpr int smallestSide = 8;
} // namespace

IR_Histogram::IR_Histogram (ConvolutionProcessor& processor) : convolver (processor)
{
    // An opaque component has to cover its whole area, which is why paint() fills the background
    // before it may return early.
    setOpaque (true);
    startTimer (repaintMs);
}

void IR_Histogram::paint (juce::Graphics& g)
{
    const auto [w, h] = getSizeOf (*this);
    g.fillAll (getPaletteColour (Palette::backgroundDark));

    if (getWidth() < smallestSide || getHeight() < smallestSide)
        return;

    auto top = getPaletteColour (Palette::panelLight).withMultipliedBrightness (0.5f);
    auto bottom = getPaletteColour (Palette::panel).withRotatedHue (hueDrift (w));

    // Mouse and focus are read at paint time, and their factors multiply: with both, the bottom
    // colour gets 1.25 times 1.5, or 1.875, as far as full brightness allows.
    if (isMouseOverOrDragging())
    {
        top = top.withMultipliedBrightness (1.2f);
        bottom = bottom.withMultipliedBrightness (1.25f);
    }

    if (hasKeyboardFocus (false))
    {
        bottom = bottom.withMultipliedBrightness (1.5f);
        top = top.withMultipliedBrightness (1.4f);
    }

    const auto file = convolver.getImpulseFile();
    g.setColour (getPaletteColour (Palette::text).withAlpha (0.6f));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    g.drawText (file == juce::File() ? juce::String ("No impulse response") : file.getFileNameWithoutExtension(),
                getLocalBounds().reduced (6), juce::Justification::centred, true);

    // The gradient colours nothing but the two-pixel frame, from the top colour at the upper edge
    // to the bottom colour at the lower.
    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, h));
    g.drawRect (getLocalBounds(), 2);
}

//==============================================================================
FIRImpulseFilterUI::FIRImpulseFilterUI (ConvolutionProcessor& convolver) : EffectEditor (convolver), view (convolver)
{
    addAndMakeVisible (view);
    setButtonIcon (loadButton, Icon::folderIcon);
    loadButton.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    loadButton.setWantsKeyboardFocus (false);
    setNaturalSize (300, 120);
}

void FIRImpulseFilterUI::resized()
{
    const int w = getWidth(), h = getHeight();

    loadButton.setBounds (w - 42, 2, 40, 40);
    slider (ConvolutionProcessor::dryWet).setBounds (10, 10, 20, 100);
    // The lower limit keeps the width from going negative in an editor narrower than 20 pixels.
    view.setBounds (10, h - 72, std::max (0, w - 20), 70);
}

juce::Component* ConvolutionProcessor::createNativeUI()
{
    return new FIRImpulseFilterUI (*this);
}

juce::Component* ConvolutionProcessor::createIRGraph()
{
    return new IR_Histogram (*this);
}
} // namespace spinroll
