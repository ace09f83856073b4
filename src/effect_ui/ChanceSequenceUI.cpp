/*
 * Draws a sequencer's step chances and lets the mouse edit them. Nothing is cached: the mouse
 * handlers write straight to the sequencer, and a timer repaints ten times a second so that the
 * current step, the chances and the transport line are read again. The sequencer may be null, in
 * which case the background, the line and the labels still appear but there are no bars and clicks
 * do nothing.
 */
#include "effect_ui/ChanceSequenceUI.h"

#include "core/MySharedData.h"
#include "effects/time/ProbabilitySequencer.h"
#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int repaintMs = 100;
constexpr int numBeats = 4;
constexpr float labelHeight = 12.0f;
constexpr float quarterTurn = 1.57f;

/** A palette is light when its seed is. */
bool isLightPalette()
{
    return getPaletteColour (Palette::seed).getBrightness() >= 0.5f;
}
} // namespace

ChanceSequenceUI::ChanceSequenceUI (ProbabilitySequencer* sequencerToShow) : sequencer (sequencerToShow)
{
    setOpaque (true);
    setRepaintsOnMouseActivity (true);
    startTimer (repaintMs);
}

ChanceSequenceUI::~ChanceSequenceUI()
{
    stopTimer();
}

void ChanceSequenceUI::setSequencer (ProbabilitySequencer* sequencerToShow)
{
    sequencer = sequencerToShow;
    repaint();
}

void ChanceSequenceUI::mouseDown (const juce::MouseEvent& e)
{
    setProbability (e);
}

void ChanceSequenceUI::mouseDrag (const juce::MouseEvent& e)
{
    // A drag can cross several steps, and each event sets the one under the pointer at that
    // moment; a fast drag may skip some.
    setProbability (e);
    repaint();
}

void ChanceSequenceUI::setProbability (const juce::MouseEvent& e)
{
    const auto [w, h] = getSizeOf (*this);
    const auto position = e.getPosition().toFloat();

    // Positions beside the view are dropped, while those above or below it are let through and
    // clamped further down, so a drag past the top still sets a full chance. The size test also
    // keeps the divisions away from zero.
    if (sequencer == nullptr || w < 1.0f || h < 1.0f || position.x < 0.0f || position.x > w)
        return;

    // The cap of 0.99 keeps a click on the right edge in range: 0.99 * 16 is 15.84, which is step
    // 15, where 1.0 would give 16. At a width of 320, x = 100 gives 0.3125 * 16 = 5.
    const auto step = static_cast<int> (std::min (position.x / w, 0.99f) * ProbabilitySequencer::numSteps);
    sequencer->setProbability (step, juce::jlimit (0.0f, 1.0f, 1.0f - position.y / h));
}

//==============================================================================
void ChanceSequenceUI::paint (juce::Graphics& g)
{
    refreshColors();
    const auto shade = findColour (Palette::panelLight);
    const bool isLight = isLightPalette();
    const auto dark = shade.withBrightness (isLight ? 0.3f : 0.1f);
    const auto light = shade.withBrightness (isLight ? 0.45f : 0.25f);

    // The view is opaque, so it covers its bounds even where it is too narrow to show the steps.
    if (getWidth() < smallestWidth)
    {
        g.fillAll (dark);
        return;
    }

    // Painted from back to front: the background covers everything, and the line and the labels
    // must come after the bars to stay visible.
    paintBackground (g, dark, light);
    paintBars (g, light.withBrightness (isLight ? 0.3f : 0.6f));
    paintPositionLine (g);
    paintShine (g, this);
    paintLabels (g);
}

void ChanceSequenceUI::paintBackground (juce::Graphics& g, juce::Colour dark, juce::Colour light) const
{
    juce::ColourGradient bands (light, 0.0f, 0.0f, dark, static_cast<float> (getWidth()), 0.0f, false);

    for (int beat = 1; beat < numBeats; ++beat)
    {
        // Each inner edge gets a dark stop and a light one just after it. The shade therefore
        // darkens gradually across a beat and jumps back to light at 0.25, 0.5 and 0.75 of the
        // width.
        const double edge = beat / static_cast<double> (numBeats);
        bands.addColour (edge, dark);
        bands.addColour (edge + (beat == 2 ? 0.001 : 0.0001), light);
    }

    g.setGradientFill (bands);
    g.fillAll();
}

void ChanceSequenceUI::paintBars (juce::Graphics& g, juce::Colour barColour) const
{
    if (sequencer == nullptr)
        return;

    const auto [w, h] = getSizeOf (*this);
    const float column = (w - 8.0f) / ProbabilitySequencer::numSteps;
    // Read once for the whole pass, so that at most one bar is accented even if the sequencer
    // moves on meanwhile.
    const int current = sequencer->getCurrentStep();

    for (int step = 0; step < ProbabilitySequencer::numSteps; ++step)
    {
        // The limit of h - 3 leaves a sliver for a chance of zero. With h = 100, a chance of 0
        // gives top 97 and a bar 1 high, while 0.75 gives top 25 and a bar from 26 to 99.
        const float top = std::min ((1.0f - sequencer->getProbability (step)) * h, h - 3.0f);
        const juce::Rectangle bar (4.0f + static_cast<float> (step) * column + 1.0f, top + 1.0f, column - 2.0f,
                                   std::max (h - 2.0f - top, 1.0f));
        const auto colour = step == current ? findColour (Palette::accent) : barColour;
        // The gradient spans the view's height and not the bar's, so bars of different heights
        // have the same shade at the same level.
        const auto shaded = [&colour, h] (float top, float bottom)
        {
            return juce::ColourGradient::vertical (colour.withMultipliedBrightness (top), 0.0f,
                                                   colour.withMultipliedBrightness (bottom), h);
        };

        g.setGradientFill (shaded (0.85f, 0.33f));
        g.fillRect (bar);
        g.setGradientFill (shaded (1.05f, 0.75f));
        g.drawRect (bar, 1.0f);
    }
}

void ChanceSequenceUI::paintPositionLine (juce::Graphics& g) const
{
    const auto& transport = shared->getTransport();
    const int numerator = transport.getBeatsPerMeasure();
    // A meter without a valid numerator counts as four beats, which avoids a division by zero. In
    // four, position 10 is 2.5 measures, and the fraction 0.5 puts the line in the middle.
    const double measures = transport.getPpqPosition() / (numerator > 0 ? numerator : numBeats);
    const auto x = static_cast<int> (std::fmod (measures, 1.0) * getWidth());

    g.setColour (findColour (Palette::accent));
    g.drawVerticalLine (x, 2.0f, static_cast<float> (getHeight() - 2));
}

void ChanceSequenceUI::paintLabels (juce::Graphics& g) const
{
    const auto h = static_cast<float> (getHeight());

    g.setColour (findColour (Palette::text).withAlpha (0.6f));
    g.setFont (compat::makeFont (labelHeight, juce::Font::italic));
    g.drawText ("Measure", juce::Rectangle (14.0f, 5.0f, 50.0f, labelHeight), juce::Justification::centredLeft, true);

    // Turns the text about a point near the bottom left so that it reads upwards. The box lands in
    // x 0 to 12 and its right end at y 17, just below the line of "Measure".
    g.addTransform (juce::AffineTransform::rotation (-quarterTurn, 10.0f, h));
    g.drawText ("Chance", juce::Rectangle (5.0f, h - 10.0f, h - 12.0f, labelHeight), juce::Justification::centredRight,
                true);
    // Turns the context back, so that whatever is drawn with it later is not rotated.
    g.addTransform (juce::AffineTransform::rotation (quarterTurn, 10.0f, h));
}
} // namespace spinroll
