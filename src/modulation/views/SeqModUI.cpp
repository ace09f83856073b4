/*
 * Edits a step sequencer by drawing on its curve and through knobs bound to its parameters. A
 * press or drag on the graph becomes a position in the cycle and a value, which go straight to the
 * sequencer. The graph keeps no copy of the steps: painting fetches the table again and draws the
 * curve, the play position and, under the mouse, the step bars from it.
 */
#include "modulation/views/SeqModUI.h"

#include "modulation/views/GraphPainting.h"
#include "ui/style/Painting.h"

namespace spinroll
{
namespace
{
constexpr int pixelsPerPoint = 2;
constexpr float stripHeight = 15.0f;
constexpr float narrowestColumn = 10.0f;

/** The end of the cycle is its start again, so the right edge stands for this. */
constexpr float lastPosition = 0.999f;

/** From the top, 0 to 1. */
float getDepthOf (float value) noexcept
{
    // The value 1 gives 0, the top; 0 gives 0.5; and -1 gives 1, the bottom.
    return 0.5f * (1.0f - value);
}
} // namespace

SeqModUI::ModGraph::ModGraph (SeqMod* sequencerToShow) : sequencer (*sequencerToShow)
{
    setOpaque (false);
    installEdgeFade();
    startTimer (50);
}

void SeqModUI::ModGraph::writeStepAt (juce::Point<int> point)
{
    // Without an area the divisions below would be by zero.
    if (getBounds().isEmpty())
        return;

    const auto across = static_cast<float> (point.x) / static_cast<float> (getWidth());
    const auto down = static_cast<float> (point.y) / static_cast<float> (getHeight());

    // Set before the value is written and again for every point of a drag; mouseUp() ends the
    // gesture.
    sequencer.setGesturing (true);
    // In a graph of 200 by 100, the point (50, 25) writes the value 0.5 at position 0.25. A drag
    // may leave the graph, so both are clamped: x = 250 writes at 0.999 and y = -10 writes the
    // value 1.
    sequencer.setAutomationData (std::clamp (across, 0.0f, lastPosition), 1.0f - 2.0f * std::clamp (down, 0.0f, 1.0f));
    repaint();
}

void SeqModUI::ModGraph::paintPlayPosition (juce::Graphics& g, const StepTable& table) const
{
    const auto position = sequencer.getCurrentPercentage();
    // The margins keep the dot whole at the ends of the cycle and at the extreme values: for the
    // value 1 its centre lies 8 pixels below the top.
    const auto centre = getLocalBounds()
                            .toFloat()
                            .reduced (4.0f, 8.0f)
                            .getRelativePoint (position, getDepthOf (table.getValueAt (position)));
    const auto dot = juce::Rectangle (4.0f, 4.0f).withCentre (centre);

    auto colour = juce::Colours::orange.withAlpha (0.55f);

    // While recording, red means that the user is drawing at this moment, and orange-red that
    // nobody is.
    if (sequencer.isRecording())
        colour =
            sequencer.isGesturing() ? juce::Colours::red.withAlpha (0.75f) : juce::Colours::orangered.withAlpha (0.66f);

    g.setColour (colour);
    g.fillEllipse (dot);
    g.setColour (colour.withAlpha (1.0f));
    g.drawEllipse (dot, 1.0f);
}

void SeqModUI::ModGraph::paintStepBars (juce::Graphics& g, const StepTable& table) const
{
    const auto numSteps = sequencer.getStepsParam().getParamValue();
    // Just the horizontal position counts, so a bar lights up even when the mouse is above its
    // top.
    const auto mouseX = static_cast<float> (getMouseXYRelative().x);

    for (int step = 0; step < static_cast<int> (numSteps); ++step)
    {
        const auto start = static_cast<float> (step) / numSteps;
        const auto top = getDepthOf (table.getValueAt (start));
        // A bar reaches from its value down to the bottom edge. Of 4 steps, step 1 with the value
        // 0.5 starts at 0.25 across and 0.25 down, and is 0.25 wide and 0.75 high. A step at -1
        // has no height.
        const auto bar =
            getLocalBounds().toFloat().getProportion (juce::Rectangle (start, top, 1.0f / numSteps, 1.0f - top));

        g.setColour (juce::Colours::white.withAlpha (bar.getHorizontalRange().contains (mouseX) ? 0.3f : 0.15f));
        g.fillRect (bar);
    }
}

void SeqModUI::ModGraph::paint (juce::Graphics& g)
{
    refreshColors();

    const auto table = sequencer.getTable();
    juce::Path cycle;
    // The path has pixels across but sequencer values upwards, negated because y grows downwards
    // on screen.
    cycle.startNewSubPath (0.0f, -table.getValueAt (0.0f));

    for (int x = pixelsPerPoint; x < getWidth(); x += pixelsPerPoint)
        cycle.lineTo (static_cast<float> (x),
                      -table.getValueAt (static_cast<float> (x) / static_cast<float> (getWidth())));

    paintAsGraph (g, this, cycle, { -1.0f, 1.0f });

    // A disabled sequencer shows its bare curve, without play position, bars or shine.
    if (! sequencer.isEnabled())
        return;

    paintPlayPosition (g, table);

    if (isMouseOver (true))
        paintStepBars (g, table);

    paintShine (g, this);
}

SeqModUI::SeqModUI (SeqMod* sequencerToEdit)
    : AutoModUI (sequencerToEdit),
      sequencer (*sequencerToEdit),
      graph (sequencerToEdit),
      length (&sequencer.getLengthParam()),
      steps (&sequencer.getStepsParam()),
      shape (&sequencer.getShapeParam()),
      amount (&sequencer.getAmountParam()),
      destination (&sequencer.getDestParam()),
      skew (&sequencer.getSkewParam()),
      sync (&sequencer.getSyncParam()),
      range (&sequencer.getRangeParam())
{
    addAndMakeVisible (graph);
    addKnob (length, "Sequence Length: Adjust the number of bars or beats.");
    addKnob (steps, "Divisions: Adjust the number of steps per beat.");
    addKnob (shape, "Slope Shape: Choose the curve shape between steps.");
    addKnob (amount, "Slope Amount: Adjust the intensity of the slope curves.");
    addKnob (destination, "Slope Anchor: Adjust the timing of the slope inflection point.");
    addKnob (skew, "Shape Control: Modulate the step sequence shape.");
    addKnob (sync, "Sync: Lock the sequence to host tempo.");
    addKnob (range, "Range: Adjust the vertical range of the sequence.");

    for (auto* knob : { &sync, &range })
        knob->setDisplayName ({});

    clearButton.onClick = [this] { sequencer.clearAutomation (0.0f); };
    addAndMakeVisible (clearButton);
    // Listening to nested children too is what brings presses on the graph and the knobs to
    // mouseDown() here.
    addMouseListener (this, true);
}

void SeqModUI::resized()
{
    const auto [width, height] = getSizeOf (*this);
    graph.setBounds (truncated (0.0f, 0.0f, width, 0.6f * height));

    // Three full columns and a half one for the switches: a width of 350 gives columns of 100,
    // with the switches starting at 302 and 48 wide.
    const auto column = width / 3.5f;

    // Below a width of 35 the graph is still resized, but the controls keep their former bounds.
    if (column < narrowestColumn)
        return;

    const auto top = static_cast<float> (graph.getBottom() + 4);
    auto x = 0.0f;

    // In each pair the first control is a strip 15 pixels high, and the second fills the rest of
    // the column beneath it.
    for (const auto& [strip, knob] :
         { std::pair (&length, &steps), std::pair (&destination, &amount), std::pair (&shape, &skew) })
    {
        strip->setBounds (truncated (x, top, column, stripHeight));
        knob->setBounds (truncated (x, top + stripHeight, column, height - top - stripHeight));
        x += column;
    }

    const auto small = 0.5f * column - 2.0f;
    // No taller than half the room under the strips, or a wide editor would push the switches out at its bottom.
    const auto smallHeight = std::min (small, 0.5f * (height - top));
    sync.setBounds (truncated (x + 2.0f, top, small, smallHeight));
    range.setBounds (truncated (x + 2.0f, top + smallHeight, small, smallHeight));

    // Only a fifth column would have room for it.
    const auto buttonSize = std::min (width - 4.0f * column - 8.0f, column);
    clearButton.setBounds (buttonSize > stripHeight ? truncated (width - buttonSize - 4.0f, top, buttonSize, buttonSize)
                                                    : juce::Rectangle<int>());
}

// The caller owns the editor, which refers to this sequencer throughout and so must be deleted
// first.
std::unique_ptr<juce::Component> SeqMod::getEditor()
{
    return std::make_unique<SeqModUI> (this);
}
} // namespace spinroll
