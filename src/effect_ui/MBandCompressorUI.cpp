/*
 * Draws and edits the band thresholds of a multiband compressor beside three of its knobs. The
 * meter reads the processor's parameters afresh at each paint, and its timer asks for the
 * repaints, so a value changed elsewhere shows up without a listener. A drag writes straight to a
 * band's compressor and leaves the redrawing to the next timer tick.
 */
#include "effect_ui/MBandCompressorUI.h"

#include "effects/dynamics/MBandCompressorProcessor.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
using Band = MBandCompressorProcessor::Band;
using Param = MBandCompressorProcessor::Param;

constexpr int refreshMs = 50;
constexpr float rowHeight = 30.0f;

/** The knobs stand on these entries of the list, and no others are placed. */
constexpr int knobParams[] { Param::midMix, Param::hiMix,
                             Param::firstBandParam + (int) MBandCompressorProcessor::ratio };

// One bar of the meter: the index where its band's parameters begin, and its top edge in pixels.
struct Row
{
    int firstParam;
    float top;
};
} // namespace

BandedAudioLevelIndicators::BandedAudioLevelIndicators (MBandCompressorProcessor& processorToShow)
    : processor (processorToShow)
{
    startTimer (refreshMs);
}

void BandedAudioLevelIndicators::paint (juce::Graphics& g)
{
    refreshColors();
    const auto [w, h] = getSizeOf (*this);
    const auto light = findColour (Palette::panelLight), dark = findColour (Palette::backgroundDark);

    g.setGradientFill ({ light, 0.0f, 0.0f, findColour (Palette::background), w, 0.0f, false });
    g.fillAll();

    // The parameters from firstBandParam on must be three blocks of equal size and order. If there
    // were 18 of them, the blocks would start 0, 6 and 12 places on.
    const auto bandStride = ((int) processor.getParams().size() - Param::firstBandParam) / 3;

    for (const auto [firstParam, top] :
         { Row { Param::firstBandParam, 85.0f }, Row { Param::firstBandParam + bandStride, 45.0f },
           Row { Param::firstBandParam + 2 * bandStride, 5.0f } })
    {
        const auto threshold = processor.param (firstParam + MBandCompressorProcessor::threshold).getParamValueProp();
        const auto slope = processor.param (firstParam + MBandCompressorProcessor::ratio).getParamValue();
        // In a meter 260 wide, a threshold of 0.75 gives a bar 65 long that starts at 195.
        const auto length = (1.0f - threshold) * w;

        // A steeper slope ends the shading sooner: in that bar, 0.5 ends it at 228.5 and 1 ends it
        // at 196. The extra pixel keeps the two ends of the gradient apart.
        g.setGradientFill ({ light, w - length, 0.0f, dark, w + 1.0f - length * slope, 0.0f, false });
        g.fillRect (w - length, top, length, rowHeight);
        g.setColour (light);
        g.drawRect (w - length, top, length + 1.0f, rowHeight, 1.0f);
    }

    g.setColour (findColour (Palette::text));
    g.drawRect (0.0f, 0.0f, w, h - 1.0f, 1.0f);
}

void BandedAudioLevelIndicators::mouseDrag (const juce::MouseEvent& event)
{
    const auto third = getHeight() / 3;

    // The check on y is needed because the cast below rounds towards zero and would count a point
    // just above the meter as the first band.
    if (third <= 0 || getWidth() <= 0 || event.position.y < 0.0f)
        return;

    // From the top: the high band, the middle and the low, as the compressors are ordered.
    if (const auto band = (int) (event.position.y / (float) third); band < Band::numBands)
        processor.getCompressor (band)
            .param (CompressorProcessor::threshold)
            .updateValue (event.position.x / (float) getWidth(), true, 0.0);
}

//==============================================================================
MBandCompressorUI::MBandCompressorUI (MBandCompressorProcessor& processorToShow)
    : EffectEditor (processorToShow), meter (processorToShow)
{
    addAndMakeVisible (meter);

    for (const auto index : knobParams)
        slider (index).toFront (false);

    setNaturalSize (400, 200);
}

void MBandCompressorUI::resized()
{
    for (int row = 0; row < (int) std::size (knobParams); ++row)
        slider (knobParams[row]).setBounds (10, 20 + 40 * row, 35, 35);

    // The 140 pixels are 50 for the knobs on the left and 90 on the right. The height of 120 makes
    // each third 40 pixels, with a 30 pixel bar centred in it.
    meter.setBounds (50, 20, getWidth() - 140, 120);
}

void MBandCompressorUI::paint (juce::Graphics& g)
{
    refreshColors();
    const auto w = (float) getWidth();
    g.fillAll (findColour (Palette::background));
    g.setColour (findColour (Palette::text));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    g.drawText ("slope", juce::Rectangle (w - 100.0f, 10.0f, 70.0f, 17.0f), juce::Justification::centred, false);
    g.drawText ("thres", juce::Rectangle (w - 70.0f, 10.0f, 70.0f, 17.0f), juce::Justification::centred, false);
}

juce::Component* MBandCompressorProcessor::createNativeUI()
{
    return new MBandCompressorUI (*this);
}
} // namespace spinroll
