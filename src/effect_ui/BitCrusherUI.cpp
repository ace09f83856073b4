/*
 * Builds the bit crusher's editor and ties its graphs and the noise switch to the processor's
 * parameters. refreshUI() reads the parameters into the views and then calls resized(), which
 * places the controls from left to right, each block measured from the one before it. The noise
 * filter is an effect of its own inside the crusher, so the editor listens to both. Whether the
 * filter has a gain is asked afresh through filterHasGain(), which decides both what the graph's
 * height controls and where the bars go.
 */
#include "effect_ui/BitCrusherUI.h"

#include "effect_ui/graphs/FilterGraph.h"
#include "effect_ui/graphs/LfoGraphs.h"
#include "effects/tone/BitCrusherProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "ui/style/Icons.h"
#include "ui/widgets/Goniometer.h"

namespace spinroll
{
namespace
{
using Param = BitCrusherProcessor::Param;
constexpr int barThickness = 15;
constexpr int leastHeaderWidth = 62;

// The fill is transparent, so only the outline of the icon shows, in the given colour.
std::unique_ptr<juce::DrawablePath> strokedIcon (Icon icon, juce::Colour colour)
{
    auto image = std::make_unique<juce::DrawablePath>();
    image->setPath (getIconPath (icon));
    image->setFill (juce::FillType (juce::Colours::transparentBlack));
    image->setStrokeFill (juce::FillType (colour));
    image->setStrokeType (juce::PathStrokeType (2.0f));
    return image;
}
} // namespace

BitCrusherUI::BitCrusherUI (BitCrusherProcessor& processor)
    : EffectEditor (processor),
      crusher (processor),
      goniometer (std::make_unique<Goniometer> (processor.getScope().left, processor.getScope().right)),
      filterGraph (processor.getNoiseFilter().createFilterGraph()),
      lfoGraph (makeLfoGraph (findLfoWaveFor (processor, processor.param (Param::filterFreq)), processor,
                              Param::lfoFreq, Param::lfoAmp))
{
    filterGraph->showTypeSelector();
    filterGraph->setFadeSelectors (true);
    filterGraph->refreshUI();
    lfoGraph->showSelector();
    goniometer->linkXY (&processor, Param::bits, Param::rateReduction);

    noiseButton.setClickingTogglesState (true);
    noiseButton.setWantsKeyboardFocus (false);
    noiseButton.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    const auto off = strokedIcon (Icon::noiseIcon, juce::Colour (0xffffa500).withSaturation (0.4f));
    const auto on = strokedIcon (Icon::randomFadersIcon, juce::Colour (0xff90ee90));
    // The fifth image is the one for the toggled-on state. DrawableButton keeps its own copies, so
    // the two local icons may go at the end of the constructor.
    noiseButton.setImages (off.get(), nullptr, nullptr, nullptr, on.get());
    noiseButton.addListener (this);

    addChildren ({ filterGraph.get(), lfoGraph.get(), goniometer.get(), &noiseButton });

    // The filter and the LFO each have a "Freq"; their places beside their own graphs tell them
    // apart.
    for (const auto& [index, label] : { std::pair<int, const char*> { Param::rateReduction, "Rate Redux" },
                                        { Param::filterFreq, "Freq" },
                                        { Param::filterRes, "Res" },
                                        { Param::filterGain, "Gain" },
                                        { Param::lfoFreq, "Freq" },
                                        { Param::lfoAmp, "%" },
                                        { Param::lfoWarp, "Skew" },
                                        { Param::lfoPhase, "Phase" } })
        relabel (index, label);

    listenTo (processor);
    // The noise filter is a processor in its own right, so listening to the crusher alone would
    // not cover it.
    listenTo (processor.getNoiseFilter());
    // The first refresh also runs resized(), so the child views and the labels have to be set up
    // before this point.
    refreshUI();
    setNaturalSize (620, 300, Layouts::fullAndCompact);
}

BitCrusherUI::~BitCrusherUI()
{
    // The button is a member and outlives this body, so the listener is removed while both sides
    // still exist.
    noiseButton.removeListener (this);
}

bool BitCrusherUI::filterHasGain() const
{
    return crusher.param (Param::filterGain).isEnabled();
}

void BitCrusherUI::refreshUI()
{
    // Linked through the bit crusher, whose switch is the one a user sees: with it off, the graph goes grey.
    filterGraph->linkXY (&crusher, Param::filterFreq, filterHasGain() ? Param::filterGain : Param::filterRes);
    // Sent without notification: the switch is only following the parameter here, and a
    // notification could come back through buttonClicked() as a fresh edit.
    noiseButton.setToggleState (crusher.valueOf (Param::noiseMode) != 0.0f, juce::dontSendNotification);
    resized();
}

void BitCrusherUI::buttonClicked (juce::Button*)
{
    // The click has already flipped the toggle, so its state is the value to write: 1 for on, 0
    // for off.
    crusher.param (Param::noiseMode).setParamValue (noiseButton.getToggleState() ? 1.0f : 0.0f);
}

void BitCrusherUI::resized()
{
    if (isCompact())
    {
        fillWith (*goniometer);
        // Raised above its siblings, as they may still hold bounds from the full layout; false
        // leaves the keyboard focus where it is.
        goniometer->toFront (false);
        return;
    }

    const int w = getWidth(), h = getHeight();
    // A square with room for one bar on its left and one below: at a height of 300 it is 285 on
    // each side, starting at x 15.
    goniometer->setBounds (15, 0, h - barThickness, h - barThickness);
    const auto scope = goniometer->getBounds();
    slider (Param::rateReduction)
        .setBounds (scope.getX() - barThickness, scope.getY(), barThickness, scope.getHeight());
    slider (Param::bits).setBounds (scope.getX(), scope.getBottom(), scope.getWidth(), barThickness);
    slider (Param::noise).setBounds (scope.getRight() + 10, h / 12, h / 3, h / 3);
    slider (Param::spread).setBounds (scope.getRight() + 10, h / 12 + h / 2, h / 3, h / 3);
    // Must be placed before placeFilter(), which hangs the graph from its bottom edge. Its right
    // edge, 24 from the editor's, lines up with the graph's.
    noiseButton.setBounds (w - 64, 0, 40, 25);

    // The graphs take what is left between the knobs and the mix bar. At 620 by 300 the noise knob
    // ends at 410, so x is 435 and the width 161.
    const int x = slider (Param::noise).getRight() + 25;
    const int width = juce::jmax (0, w - x - 24);
    // The filter goes first because placeLfo() starts from the bottom of the filter's frequency
    // bar.
    placeFilter (x, width);
    placeLfo (x, width);
    slider (Param::mixAlias).setBounds (w - 20, 0, 20, h - barThickness);
}

void BitCrusherUI::placeFilter (int x, int width)
{
    filterGraph->setBounds (x, noiseButton.getBottom() + 2, width, getHeight() / 2 + 10);
    const auto graph = filterGraph->getBounds();
    auto& frequency = slider (Param::filterFreq);
    auto& resonance = slider (Param::filterRes);
    auto& gain = slider (Param::filterGain);

    // The bar on the left is the parameter that the graph's height controls: the gain if there is
    // one, else the resonance. With a gain, the resonance moves below and shares that row with the
    // frequency.
    if (filterHasGain())
    {
        gain.setBounds (graph.getX() - barThickness, graph.getY(), barThickness, graph.getHeight());
        frequency.setBounds (graph.getX(), graph.getBottom(), graph.getWidth() / 2, barThickness);
        resonance.setBounds (graph.getX() + graph.getWidth() / 2, graph.getBottom(), graph.getWidth() / 2,
                             barThickness);
    }
    else
    {
        resonance.setBounds (graph.getX() - barThickness, graph.getY(), barThickness, graph.getHeight());
        frequency.setBounds (graph.getX(), graph.getBottom(), graph.getWidth(), barThickness);
        gain.setBounds ({});
    }
}

void BitCrusherUI::placeLfo (int x, int width)
{
    // The frequency bar lies directly under the filter graph in both arrangements, so the LFO does
    // not move when the gain comes or goes. At a height of 300 the bar ends at 202, the LFO graph
    // covers 206 to 285, and its own bars fill the last 15.
    const int top = slider (Param::filterFreq).getBottom() + 4;
    lfoGraph->setBounds (x, top, width, juce::jmax (0, getHeight() - (top - 4) - 19));
    const auto graph = lfoGraph->getBounds();
    slider (Param::lfoAmp).setBounds (graph.getX() - barThickness, graph.getY(), barThickness, graph.getHeight());

    const int third = graph.getWidth() / 3;
    slider (Param::lfoFreq).setBounds (graph.getX(), graph.getBottom(), third, barThickness);
    slider (Param::lfoWarp).setBounds (graph.getX() + third, graph.getBottom(), third, barThickness);
    // Its offset is taken from the full width, not from the rounded third: for 161 that is 107,
    // not 2 * 53 = 106, which keeps the rounding loss at the right edge small.
    slider (Param::lfoPhase)
        .setBounds (graph.getX() + 2 * graph.getWidth() / 3, graph.getBottom(), third, barThickness);
}

void BitCrusherUI::paint (juce::Graphics& g)
{
    refreshColors();
    const auto graph = filterGraph->getBounds();

    // The header is drawn only where its text has room, and not in the compact view, where the
    // graph's bounds do not describe anything on show.
    if (isCompact() || getWidth() < 100 || getHeight() < 100
        || graph.getWidth() - noiseButton.getWidth() < leastHeaderWidth)
        return;

    // Fills the space left of the noise switch, above the graph: at 620 wide it runs from 435 to
    // 554, and the switch starts at 556.
    const auto header = juce::Rectangle<int> (graph.getX(), noiseButton.getY(),
                                              graph.getWidth() - noiseButton.getWidth() - 2, noiseButton.getHeight());
    g.setColour (findColour (Palette::panel));
    g.fillRect (header);
    g.setColour (findColour (Palette::text));
    g.drawText ("Noise Mode", header, juce::Justification::centred, false);
}

juce::Component* BitCrusherProcessor::createNativeUI()
{
    return new BitCrusherUI (*this);
}

} // namespace spinroll
