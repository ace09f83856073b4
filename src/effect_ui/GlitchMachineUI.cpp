/*
 * Draws the glitch machine's recording and arranges the controls around it. StutterViewer repaints
 * on a timer and reads the capture ring, the loop and the play position from the processor each
 * time, so it keeps no copy of them. GlitchMachineUI names its sliders once in the constructor and
 * places them in resized(). That layout is a chain: the viewer comes first, the steps hang below
 * it, and the knobs and the right column are placed from those bounds, so the order of the calls
 * matters.
 */
#include "effect_ui/GlitchMachineUI.h"

#include "effect_ui/SectionHeaders.h"
#include "effect_ui/graphs/FilterGraph.h"
#include "effect_ui/graphs/LfoGraphs.h"
#include "effects/time/GlitchProcessor.h"
#include "modulation/views/ADSR_ControlUI.h"
#include "modulation/views/WaveGeneratorGraph.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int repaintMs = 100;

// Below this the viewer draws only its background.
constexpr int narrowestShape = 50, lowestShape = 10;

// A level of 2^-9 (-54 dB) lies on the middle line, and 2^6 would reach the edge.
constexpr float quietestOctave = -9.0f, octavesShown = 15.0f;

constexpr float markInset = 2.0f;

// In a view narrower or lower than this, resized() returns early and the children keep their
// previous bounds.
constexpr int smallestLayout = 50;
constexpr int meterWidth = 40;
constexpr int gap = 4;
constexpr int strip = 15; ///< the bars beside and under the graphs
constexpr int headerHeight = 10;
constexpr int knobsPerRow = 4;

using P = GlitchProcessor::Param;

constexpr std::array<std::pair<P, const char*>, 11> labels { { { P::dry, "Thru" },
                                                               { P::wet, "Wet" },
                                                               { P::reverseChance, "Reverse" },
                                                               { P::pitchChance, "Chance" },
                                                               { P::pitchShift, "Amount" },
                                                               { P::pitchRamp, "Ramp" },
                                                               { P::filterFreq, "Freq" },
                                                               { P::filterRes, "Res" },
                                                               { P::lfoFreq, "Freq" },
                                                               { P::lfoAmount, "%" },
                                                               { P::lfoSkew, "Skew" } } };

// The order is the order on screen, left to right. The header in paint() spans from the first
// entry to the last, so a reordering here moves both.
constexpr std::array<P, knobsPerRow> grainKnobs { P::length, P::repeats, P::decay, P::pan };

// "Reverse" stands after the pitch knobs, outside their header.
constexpr std::array<P, knobsPerRow> pitchKnobs { P::pitchChance, P::pitchShift, P::pitchRamp, P::reverseChance };
} // namespace

StutterViewer::StutterViewer (GlitchProcessor& processorToShow) : processor (processorToShow)
{
    // An opaque component has to cover its whole area, which is why paint() fills the background
    // before it can return early.
    setOpaque (true);
    setWantsKeyboardFocus (false);
    startTimer (repaintMs);
}

// Measures channel 0 over the slice of the ring that belongs to one column. With 192000 samples in
// a view 480 wide, a column covers 400 samples and column 240 starts at 96000. For columns from 0
// to width - 1 the slice stays inside the ring, since both divisions round down.
float StutterViewer::getColumnLevel (int column, int width) const noexcept
{
    const auto& ring = processor.getCaptureRing();
    const int length = ring.getLength();
    const int perColumn = width > 0 ? length / width : 0;

    // Covers a width of zero, an empty ring and a ring with fewer samples than the view has
    // columns; it also keeps the division by width below from meeting a zero.
    if (perColumn < 1)
        return 0.0f;

    // The product is taken in 64 bits because length times column can exceed an int for a long
    // ring in a wide view.
    const auto start = static_cast<int> (static_cast<juce::int64> (length) * column / width);
    const float rms = ring.getRMSLevel (0, start, perColumn);

    // Tested before the scaling, so that the caller can tell this case from a real level, which is
    // never negative.
    if (std::isnan (rms))
        return -1.0f;

    // Silence is caught first because log2 (0) is minus infinity. An RMS of 0.5 gives (-1 + 9) /
    // 15, about 0.53.
    return rms > 0.0f ? juce::jlimit (0.0f, 1.0f, (std::log2 (rms) - quietestOctave) / octavesShown) : 0.0f;
}

void StutterViewer::paint (juce::Graphics& g)
{
    refreshColors();
    const auto background = findColour (Palette::backgroundDark);
    g.fillAll (background);

    if (getWidth() < narrowestShape || getHeight() < lowestShape)
        return;

    const auto base = background.withRotatedHue (0.1f).withBrightness (0.7f).withSaturation (0.7f);
    const auto [w, h] = getSizeOf (*this);
    const float middle = static_cast<float> (getHeight() / 2);

    // The gradient runs from the right edge to the left, the direction in which makeShape() walks,
    // so position 0 is at x = w.
    juce::ColourGradient fill (base, w, middle, base, 0.0f, middle, false);
    // This has to come before setGradientFill(), because makeShape() also adds a colour stop to
    // the gradient for each column it draws.
    const auto shape = makeShape (fill, base);
    g.setGradientFill (fill);
    g.fillPath (shape);
    g.drawHorizontalLine (getHeight() / 2, 0.0f, w);

    const auto rim = base.withBrightness (1.0f).withSaturation (0.5f);
    g.setGradientFill (juce::ColourGradient (
        rim, w / 2, middle, rim.withRotatedHue (0.15f).withMultipliedBrightness (0.4f), w / 4, h, true));
    g.strokePath (shape, juce::PathStrokeType (1.5f));

    // The loop's shading goes over the shape, and the read position comes after it so that the
    // shading doesn't dim the line.
    paintLoop (g);
    paintReadPosition (g);
    paintShine (g, this);

    g.setColour (findColour (Palette::text).withAlpha (0.6f));
    g.setFont (compat::makeFont (12.0f, juce::Font::italic));
    g.drawText ("Input", 4, 2, 50, 12, juce::Justification::centredLeft, true);
}

// Traces the upper outline from right to left, starting and ending on the middle line, then adds
// its mirror image to close the lower half.
juce::Path StutterViewer::makeShape (juce::ColourGradient& fill, juce::Colour base) const
{
    const int width = getWidth();
    const auto [w, h] = getSizeOf (*this);
    const float middle = static_cast<float> (getHeight() / 2);

    juce::Path shape;
    shape.startNewSubPath (w, middle);

    for (int x = width - 2; x >= 1; --x)
    {
        const float level = getColumnLevel (x, width);

        // The remaining columns to the left are skipped, and the outline runs straight from the
        // last good point to the left end of the middle line.
        if (level < 0.0f)
            break;

        // Brightest in the middle of the view, fading toward both ends.
        const float nearMiddle = 1.0f - 2.0f * std::abs (std::trunc (static_cast<float> (x) - w * 0.5f)) / w;
        // Loud columns keep the base hue at full brightness; a level of 0 drops to a brightness of
        // 0.2 with the hue turned by 0.3. In a view 480 wide, x = 120 is halfway to the centre, so
        // its brightness is then halved.
        fill.addColour (1.0 - x / static_cast<double> (width), base.withBrightness (0.2f + 0.8f * level)
                                                                   .withRotatedHue (0.3f * (1.0f - level))
                                                                   .withMultipliedBrightness (nearMiddle));
        shape.lineTo (static_cast<float> (x), middle - level * middle);
    }

    shape.lineTo (0.0f, middle);
    // A copy is appended because the path can't be read while it is growing. The flip turns y into
    // h - y.
    shape.addPath (juce::Path (shape), juce::AffineTransform::verticalFlip (h));
    return shape;
}

void StutterViewer::paintLoop (juce::Graphics& g) const
{
    // A measure length of zero would divide by zero in the modulo below, so no loop is drawn until
    // there is one.
    const int measure = processor.shared->getMeasureLengthSamples();

    if (measure <= 0)
        return;

    const auto [w, h] = getSizeOf (*this);
    // The modulo folds both measures of the ring onto one width: with a measure of 96000 samples,
    // index 144000 becomes 48000 and lands in the middle of the view.
    const auto placeInMeasure = [&] (int index) { return static_cast<float> (index % measure) / measure * w; };
    const float start = placeInMeasure (processor.getLoopStart()), end = placeInMeasure (processor.getLoopEnd());

    g.setColour (findColour (Palette::panelLight));
    g.drawVerticalLine (static_cast<int> (start), markInset, h - markInset);
    g.drawVerticalLine (static_cast<int> (end), markInset, h - markInset);

    g.setColour (findColour (Palette::backgroundDark).withAlpha (0.75f));

    if (start <= end)
    {
        g.fillRect (juce::Rectangle (0.0f, 0.0f, start, h));
        g.fillRect (juce::Rectangle (end, 0.0f, w - end, h));
    }
    else
    {
        // Here the loop runs over the end of the measure, so the part outside it is a single
        // stretch. From 0.9 round to 0.1 of the width, the area between 0.1 and 0.9 is shaded.
        g.fillRect (juce::Rectangle (end, 0.0f, start - end, h));
    }
}

void StutterViewer::paintReadPosition (juce::Graphics& g) const
{
    const auto [w, h] = getSizeOf (*this);
    g.setColour (findColour (Palette::accent));
    // The position is used as a fraction, not as a value up to 100: 0.25 in a view 480 wide draws
    // at x = 120.
    g.drawVerticalLine (static_cast<int> (processor.getPlayPosPercent() * w), markInset, h - markInset);
}

//==============================================================================
GlitchMachineUI::GlitchMachineUI (GlitchProcessor& processorToShow)
    : EffectEditor (processorToShow),
      processor (processorToShow),
      viewer (processorToShow),
      stepEditor (&processorToShow.getSequencer()),
      dryMeter (&processorToShow.getDryStrip(), "Volume"),
      wetMeter (&processorToShow.getWetStrip(), "Volume"),
      filterGraph (processorToShow.getFilter().createFilterGraph()),
      lfoGraph (makeLfoGraph (findLfoWaveFor (processorToShow, processorToShow.param (P::filterFreq)), processorToShow,
                              P::lfoFreq, P::lfoAmount)),
      envelopePanel (std::make_unique<ADSR_ControlUI> (&processorToShow.getEnvelope()))
{
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    setWantsKeyboardFocus (true);

    addChildren ({ &viewer, &stepEditor });
    stepEditor.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);

    // The input's volume is known as "Thru" everywhere from now on.
    setUpMeter (dryMeter, P::dry, "Thru", "Thru");
    setUpMeter (wetMeter, P::wet, "Wet", "Glitches");

    addChildren ({ filterGraph.get(), lfoGraph.get() });
    lfoGraph->showSelector();
    filterGraph->showTypeSelector();
    filterGraph->setFadeSelectors (true);
    filterGraph->refreshUI();

    for (const auto& [index, text] : labels)
        relabel (index, text);

    // These are the knobs of the two rows under the steps. The filter and LFO sliders are left
    // out, as layOutRightColumn() gives them narrow strips.
    for (const auto index :
         { P::length, P::repeats, P::decay, P::pan, P::reverseChance, P::pitchChance, P::pitchShift, P::pitchRamp })
        slider (index).setForceRotary (true);

    addAndMakeVisible (*envelopePanel);
    setNaturalSize (720, 300);
}

// Defined where the graph and envelope types are complete, which their unique_ptrs need for
// deletion.
GlitchMachineUI::~GlitchMachineUI() = default;

// The name goes to the parameter itself, so it reaches beyond this editor, while the label goes
// only to the meter's fader. A meter without a fader skips the label.
void GlitchMachineUI::setUpMeter (AudioLevelIndicator& meter, int paramIndex, const juce::String& name,
                                  const juce::String& label)
{
    auto& volume = processor.param (paramIndex);
    volume.setName (name);
    meter.addSliderParam (&volume, true);

    if (auto* fader = meter.getSlider())
        fader->rename (label);

    addAndMakeVisible (meter);
}

void GlitchMachineUI::paint (juce::Graphics& g)
{
    refreshColors();

    // Takes the strip above the first knob and stretches it to the right edge of the last. It
    // reads the current bounds, so the headers follow the layout.
    const auto above = [this] (P first, P last)
    { return getStripAbove (slider (first), headerHeight).withRight (static_cast<float> (slider (last).getRight())); };

    paintHeader (g, this, "Grain", above (grainKnobs.front(), grainKnobs.back()));
    paintHeader (g, this, "Pitch Shift", above (pitchKnobs.front(), pitchKnobs[knobsPerRow - 2]));
}

void GlitchMachineUI::resized()
{
    if (getWidth() < smallestLayout || getHeight() < smallestLayout)
        return;

    const double w = getWidth(), h = getHeight();

    place (dryMeter, 0, 0, meterWidth, h * 0.67);
    place (wetMeter, w - meterWidth, 0, meterWidth, h * 0.67);

    // At 720 by 300 the centre starts at 44 and is about 421 wide, with a viewer about 63 high
    // above steps of 150.
    const double left = meterWidth + gap;
    const double centreWidth = (w - 2 * left) * 2 / 3;
    place (viewer, left, 0, centreWidth, 2 * h / 9 - gap);
    place (stepEditor, left, viewer.getBottom() + gap, centreWidth, h / 2);

    layOutKnobs();
    layOutRightColumn();
}

void GlitchMachineUI::layOutKnobs()
{
    const double left = stepEditor.getX();
    const double column = (stepEditor.getWidth() - gap) / 8.0;
    // Eight equal columns share the width left after one gap, which separates the grain knobs from
    // the pitch knobs.
    const double top = stepEditor.getBottom() + 2 * gap + 12;
    const double height = getHeight() - top;

    for (size_t i = 0; i < knobsPerRow; ++i)
    {
        place (slider (grainKnobs[i]), left + static_cast<double> (i) * column, top, column, height);
        place (slider (pitchKnobs[i]), left + (knobsPerRow + static_cast<double> (i)) * column + gap, top, column,
               height);
    }
}

// Uses what is left between the steps and the wet meter, about 207 pixels at the natural width.
// Each graph leaves a strip free on its left for an upright bar and one below for a flat bar.
void GlitchMachineUI::layOutRightColumn()
{
    const double right = stepEditor.getRight() + gap;
    const double columnWidth = getWidth() - right - meterWidth - gap;
    const double graphWidth = columnWidth - strip;

    place (*lfoGraph, right + strip, 0, graphWidth, viewer.getHeight() - strip);
    const auto lfo = lfoGraph->getBounds();
    // Two halves and the gap fill the graph's width: for 192 pixels, 94 + 4 + 94.
    const double halfWidth = lfo.getWidth() / 2 - 2;
    place (slider (P::lfoFreq), lfo.getX(), lfo.getBottom(), halfWidth, strip);
    place (slider (P::lfoSkew), lfo.getX() + halfWidth + gap, lfo.getBottom(), halfWidth, strip);
    place (slider (P::lfoAmount), lfo.getX() - strip, lfo.getY(), strip, lfo.getHeight());

    place (*filterGraph, lfo.getX() + 2, stepEditor.getY(), graphWidth, stepEditor.getHeight() - strip);
    filterGraph->showTypeSelector();
    filterGraph->setFadeSelectors (true);
    filterGraph->refreshUI();

    const auto filter = filterGraph->getBounds();
    place (slider (P::filterFreq), filter.getX(), filter.getBottom(), filter.getWidth(), strip);
    place (slider (P::filterRes), filter.getX() - strip, filter.getY(), strip, filter.getHeight());

    // The envelope starts below the filter's frequency bar and takes the remaining height, so it
    // gives way first when the editor gets lower.
    const double envelopeTop = filter.getBottom() + strip + gap;
    place (*envelopePanel, filter.getX() - strip, envelopeTop, columnWidth, getHeight() - envelopeTop);
}

juce::Component* GlitchProcessor::createNativeUI()
{
    return new GlitchMachineUI (*this);
}
} // namespace spinroll
