/*
 * Draws a generator's wave around its present phase, and lets a selector change the wave's shape.
 * Both directions meet in the generator: a choice in the selector sets its wave type, and a change
 * message from it refreshes the selector and the canvas. Drawing goes into the image of the base
 * class, and needs a first resized() of sufficient size to set the number of points.
 */
#include "modulation/views/WaveGeneratorGraph.h"

#include "core/params/MidiParam.h"
#include "dsp/WaveGenProcessor.h"
#include "modulation/ModMath.h"
#include "modulation/views/GraphPainting.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
constexpr double samplesPerPoint = 100.0;
constexpr int smallestSide = 11;
constexpr int fadeInMs = 250;
constexpr int fadeOutMs = 1000;
} // namespace

WaveGeneratorGraph::WaveGeneratorGraph (std::shared_ptr<WaveGenerator> generatorToShow)
{
    setWaveGenerator (std::move (generatorToShow));
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);

    addChildComponent (selector);
    // The selector's indices and the WaveType values must keep the same order, since each is cast
    // to the other.
    selector.onChange = [this]
    {
        if (generator != nullptr)
            generator->setWaveType (static_cast<WaveType> (selector.getSelectedIndex()));
    };

    selector.addMouseListener (&selectorWatcher, false);
}

WaveGeneratorGraph::~WaveGeneratorGraph()
{
    // The generator is shared and may outlive the graph, so it must not keep a pointer to it.
    if (generator != nullptr)
        generator->removeChangeListener (this);
}

void WaveGeneratorGraph::setWaveGenerator (std::shared_ptr<WaveGenerator> generatorToShow)
{
    if (generator != nullptr)
        generator->removeChangeListener (this);

    generator = std::move (generatorToShow);

    if (generator != nullptr)
    {
        generator->addChangeListener (this);
        // Called directly to show the new generator now, not at its next change. With null,
        // selector and image stay as they were.
        changeListenerCallback (generator.get());
    }
}

void WaveGeneratorGraph::refreshUI()
{
    // Stopping when they agree also keeps a choice made in the selector from coming back to it as
    // another change message.
    if (generator == nullptr || selector.getSelectedIndex() == static_cast<int> (generator->getWaveType()))
        return;

    // Not as a choice, which the selector refuses until it has drawn its items.
    selector.setSelectedIndex (static_cast<int> (generator->getWaveType()));
    selector.sendChangeMessage();
}

void WaveGeneratorGraph::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshUI();
    selector.matchWaveGen (generator.get());
    refreshCanvas();
}

juce::Path WaveGeneratorGraph::buildWave() const
{
    constexpr auto twoPi = juce::MathConstants<double>::twoPi;
    // Each point stands for 100 angle steps of the generator, so a faster one shows more cycles in
    // the same width.
    const auto span = generator->getAngleDelta() * samplesPerPoint * numPoints;
    // Half the span back from the present phase: with 201 points, point 100 lies exactly on that
    // phase.
    const auto start = generator->getDisplayPhase() - span / 2.0;
    const auto amplitude = getYParam() != nullptr ? getYParam()->getParamValueProp() : 1.0f;

    juce::Path wave;
    wave.preallocateSpace (3 * numPoints);

    for (int i = 0; i < numPoints; ++i)
    {
        // Wraps the angle into one turn, so 2.25 turns become a quarter turn. The divisor cannot
        // be zero, as resized() sets no fewer than 11 points.
        const auto angle = fractionalPart ((start + span * i / (numPoints - 1)) / twoPi) * twoPi;
        const juce::Point point (static_cast<float> (i),
                                 -amplitude * generator->getValueAt (static_cast<float> (angle)));

        if (i == 0)
            wave.startNewSubPath (point);
        else
            wave.lineTo (point);
    }

    return wave;
}

void WaveGeneratorGraph::refreshGraph()
{
    refreshColors();

    if (generator == nullptr || numPoints == 0 || ! getImage().isValid())
        return;

    juce::Graphics g (getImage());
    auto wave = buildWave();
    // paintAsGraph() returns the transform it drew with, so the stroke below lies exactly on the
    // curve already painted. The range beyond 1 leaves room above and below a full wave.
    wave.applyTransform (paintAsGraph (g, this, wave, { -1.2f, 1.2f }));

    // What has been played brightens towards the centre, and what is to come is dark.
    auto playhead = juce::ColourGradient::horizontal (juce::Colours::transparentBlack, juce::Colours::transparentBlack,
                                                      getLocalBounds());
    playhead.addColour (0.5, findColour (Palette::accent));
    // So close to the stop before it that the colour changes abruptly at the centre, where
    // buildWave() puts the present phase.
    playhead.addColour (0.501, juce::Colours::black.withAlpha (0.75f));
    g.setGradientFill (playhead);
    g.strokePath (wave, juce::PathStrokeType (1.75f));
}

void WaveGeneratorGraph::resized()
{
    // Too small a size leaves the point count and the selector's bounds from the last usable one.
    if (getWidth() < smallestSide || getHeight() < smallestSide)
        return;

    XY_Graph::resized();
    numPoints = getWidth();
    selector.setBounds (getWidth() - 32, 2, 30, 17);
}

void WaveGeneratorGraph::mouseEnter (const juce::MouseEvent&)
{
    animator.fadeIn (&selector, fadeInMs);
}

void WaveGeneratorGraph::mouseExit (const juce::MouseEvent& event)
{
    // Moving from the graph onto the selector is also an exit, but still within the bounds, so the
    // selector stays.
    if (selector.isVisible() && ! getScreenBounds().contains (event.getScreenPosition()))
        animator.fadeOut (&selector, fadeOutMs);
}

WaveGeneratorGraph* WaveGenProcessor::getGraph()
{
    // No pointer to it is kept here: the caller takes ownership.
    auto* graph = new WaveGeneratorGraph (getWaveGenerator());
    graph->linkXY (&param (freq), &param (amp));
    return graph;
}
} // namespace spinroll
