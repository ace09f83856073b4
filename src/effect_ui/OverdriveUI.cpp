/*
 * Arranges the distortion, equaliser and compressor of an overdrive from left to right. resized()
 * places each stage from the right edge of the one before it, and paint() then puts the headers
 * above wherever the stages ended up. The equaliser's view is the editor its own processor
 * creates, while the compressor's curve is surrounded by sliders that belong to the overdrive.
 */
#include "effect_ui/OverdriveUI.h"

#include "effect_ui/SectionHeaders.h"
#include "effect_ui/graphs/TransferCurve.h"
#include "effects/tone/OverdriveProcessor.h"

namespace spinroll
{
namespace
{
using Param = OverdriveProcessor::Param;
constexpr int barThickness = 15;
constexpr int headerHeight = 10;
constexpr int sectionTop = 12;
// The order here is the order of the knobs from left to right.
constexpr std::array harmonicKnobs { Param::fatten, Param::distB, Param::distC, Param::distD, Param::distE };
} // namespace

OverdriveUI::OverdriveUI (OverdriveProcessor& processor)
    : EffectEditor (processor),
      scope (&processor),
      compressorView (processor.getCompressor().createGraph()),
      eqEditor (processor.getEq().createNativeUI())
{
    for (const auto knob : harmonicKnobs)
        slider (knob).setForceRotary (true);

    addChildren ({ &scope, compressorView.get(), eqEditor.get() });
    setNaturalSize (700, 220);
}

OverdriveUI::~OverdriveUI() = default;

void OverdriveUI::paint (juce::Graphics& g)
{
    refreshColors();

    // The first entry spells out its type so that the list's element type can be deduced and the
    // other entries can be plain braces.
    for (const auto& [text, section] : { std::pair<const char*, juce::Component*> { "Distortion", &scope },
                                         { "Equalizer", eqEditor.get() },
                                         { "Compressor", compressorView.get() } })
        paintHeader (g, this, text, getStripAbove (*section, headerHeight));
}

void OverdriveUI::resized()
{
    placeDistortion();
    // The 17 pixels are the 12 above the section and 5 below it.
    eqEditor->setBounds (scope.getRight() + 4, sectionTop, static_cast<int> (0.2 * getWidth()),
                         juce::jmax (0, getHeight() - 17));
    placeCompressor();
}

void OverdriveUI::placeDistortion()
{
    const int w = getWidth(), h = getHeight();
    slider (Param::preGain).setBounds (0, 0, 20, h);

    const int x0 = slider (Param::preGain).getRight() + 4;
    scope.setBounds (x0, sectionTop, static_cast<int> (0.4 * w),
                     juce::jmax (0, static_cast<int> (0.7 * h - sectionTop)));

    const int top = scope.getBottom() + 4;
    // The row is five knobs and a gap of 0.2 of a knob. In a width of 700 the scope is 280 wide
    // and a knob about 53.8, so the second starts about 64.6 from the left and the last ends just
    // inside the scope's right edge.
    const double knobWidth = 0.4 * w / 5.2;

    for (size_t i = 0; i < harmonicKnobs.size(); ++i)
    {
        // The first gap is wider than the others.
        const double offset = i == 0 ? 0.0 : 0.2 + static_cast<double> (i);
        place (slider (harmonicKnobs[i]), x0 + offset * knobWidth, top, std::trunc (knobWidth), h - top);
    }
}

void OverdriveUI::placeCompressor()
{
    // The 24 pixels make room for the threshold bar, which starts 17 to the left of the curve. The
    // 40 kept free on the right hold both bars there: 5 + 15 + 2 + 15 is 37.
    const int left = eqEditor->getRight() + 24;
    compressorView->setBounds (left, sectionTop, juce::jmax (0, getWidth() - left - 40),
                               juce::jmax (0, getHeight() - 32));

    const auto curve = compressorView->getBounds();
    slider (Param::threshold).setBounds (curve.getX() - 17, curve.getY(), barThickness, curve.getHeight());
    slider (Param::ratio).setBounds (curve.getX(), curve.getBottom(), curve.getWidth(), barThickness);

    const int gainX = slider (Param::ratio).getRight() + 5;
    slider (Param::postGain).setBounds (gainX, curve.getY(), barThickness, curve.getHeight());
    slider (Param::mixAlias).setBounds (gainX + 17, curve.getY(), barThickness, curve.getHeight());
}

juce::Component* OverdriveProcessor::createNativeUI()
{
    return new OverdriveUI (*this);
}

} // namespace spinroll
