/*
 * Turns mouse presses on a row of cells into a loop length and a trigger, both kept in parameters.
 * A cell stands for the shortest length doubled firstShown + cell times, and the same sum picks
 * its label, so the arrows scroll the row by changing firstShown alone. A press sets the length
 * and then the trigger, a drag changes the length while rolling, and the release clears the
 * trigger. Painting reads the parameters back, so changes made elsewhere show up too.
 */
#include "turntable/views/TrackLoopControl.h"

#include "core/params/MidiParam.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
// The label at index i must name shortestLength times 2 to the power i: index 6 is 64/64, "1", and
// index 10 is "16".
constexpr std::array labels { "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1", "2", "4", "8", "16" };
constexpr int numLengths = (int) labels.size();
constexpr float shortestLength = 1.0f / 64.0f;
constexpr int arrowWidth = 10;
constexpr int narrowestCell = 30;
} // namespace

TrackLoopControl::TrackLoopControl (MidiParam& lengthParam, MidiParam& triggerParam)
    : length (lengthParam), trigger (triggerParam)
{
    length.addChangeListener (this);
    trigger.addChangeListener (this);
    setOpaque (true);
    // Also redraws the row after a click on an arrow, which changes firstShown without a repaint
    // of its own.
    setRepaintsOnMouseActivity (true);
}

TrackLoopControl::~TrackLoopControl()
{
    length.removeChangeListener (this);
    trigger.removeChangeListener (this);

    // A control destroyed while held gets no mouse up, so the roll is ended here.
    if (isRolling)
        trigger.setParamValue (0.0f);
}

// A width of 200 leaves 180 between the arrows and gives 6 cells; from 350 up all 11 fit, and
// below 50 there are none.
int TrackLoopControl::getNumCells() const noexcept
{
    return juce::jlimit (0, numLengths, (getWidth() - 2 * arrowWidth) / narrowestCell);
}

// Needs at least one cell, or it divides by zero; callers check getNumCells() or loop over it.
// Cells stretch to fill the row: a width of 215 gives 6 cells of 32.5.
float TrackLoopControl::getCellWidth() const noexcept
{
    return (float) (getWidth() - 2 * arrowWidth) / (float) getNumCells();
}

// With firstShown at 3, cell 2 is 1/64 doubled 5 times, 1/2. The limit lets a drag run past either
// end of the row and stay within the known lengths.
float TrackLoopControl::getLengthOfCell (int cell) const noexcept
{
    return std::ldexp (shortestLength, juce::jlimit (0, numLengths - 1, firstShown + cell));
}

void TrackLoopControl::setLengthFrom (int x)
{
    length.setParamValue (getLengthOfCell ((int) ((float) (x - arrowWidth) / getCellWidth())));
}

void TrackLoopControl::mouseDown (const juce::MouseEvent& event)
{
    if (getNumCells() == 0)
        return;

    if (event.x < arrowWidth)
    {
        firstShown = std::max (0, firstShown - 1);
    }
    else if (event.x > getWidth() - arrowWidth)
    {
        // Stops once the longest length is in view: with 6 cells firstShown ends at 5.
        if (firstShown + getNumCells() < numLengths)
            ++firstShown;
    }
    else
    {
        isRolling = true;
        // The length goes first, so that the trigger finds the new one in place.
        setLengthFrom (event.x);
        trigger.setParamValue (1.0f);
    }
}

void TrackLoopControl::mouseDrag (const juce::MouseEvent& event)
{
    // A drag that began on an arrow leaves isRolling false and must not change the length.
    if (isRolling && getNumCells() > 0)
        setLengthFrom (event.x);
}

void TrackLoopControl::mouseUp (const juce::MouseEvent&)
{
    isRolling = false;
    trigger.setParamValue (0.0f);
}

void TrackLoopControl::paint (juce::Graphics& g)
{
    g.fillAll (findColour (Palette::background, true));

    if (getWidth() < narrowestCell || getHeight() < narrowestCell)
        return;

    paintArrows (g);
    g.setFont (11.0f);

    // After the control has been widened, firstShown may be too high to fill the row. The second
    // limit then keeps paintCell() from reading past the labels.
    for (int cell = 0; cell < std::min (getNumCells(), numLengths - firstShown); ++cell)
        paintCell (g, cell);

    g.setColour (findColour (Palette::highlight, true));
    g.drawRect (getLocalBounds());
}

void TrackLoopControl::paintArrows (juce::Graphics& g)
{
    const auto width = (float) getWidth(), middle = (float) getHeight() / 2.0f, head = (float) arrowWidth;
    const auto colour = findColour (Palette::text, true);
    g.setColour (colour);
    g.drawArrow ({ head, middle, 0.0f, middle }, 0.0f, head, head);
    g.drawArrow ({ width - head, middle, width, middle }, 0.0f, head, head);

    if (! isMouseOver())
        return;

    g.setColour (colour.withAlpha (0.3f));

    if (const auto x = getMouseXYRelative().x; x <= arrowWidth)
        g.fillRect (getLocalBounds().removeFromLeft (arrowWidth));
    else if (x > getWidth() - arrowWidth)
        g.fillRect (getLocalBounds().removeFromRight (arrowWidth));
}

void TrackLoopControl::paintCell (juce::Graphics& g, int cell)
{
    constexpr float corner = 6.0f;
    const juce::Rectangle area (arrowWidth + (int) ((float) cell * getCellWidth()), 0, (int) getCellWidth(),
                                getHeight());
    const auto box = area.reduced (0, 4).toFloat();
    // Compares by ratio, so one tolerance suits 1/64 and 16 alike. Neighbouring lengths differ by
    // a factor of 2, so two cells can't both match.
    const auto isChosen = std::abs (length.getParamValue() / getLengthOfCell (cell) - 1.0f) < 0.001f;
    auto labelColour = findColour (Palette::text, true);

    if (isChosen && trigger.getParamValue() != 0.0f)
    {
        labelColour = findColour (Palette::accent, true);
        g.setColour (labelColour.withBrightness (0.1f));
        g.fillRoundedRectangle (box, corner);
        g.setColour (labelColour.withBrightness (1.0f));
        g.drawRoundedRectangle (box, corner, 1.0f);
    }
    else if (isChosen)
    {
        g.setColour (labelColour.withAlpha (0.3f));

        if (isMouseOver())
            g.fillRoundedRectangle (box, corner);
        else
            g.drawRoundedRectangle (box, corner, 1.0f);
    }

    g.setColour (labelColour);
    g.drawFittedText (labels[(size_t) (firstShown + cell)], area, juce::Justification::centred, 1);
}
} // namespace spinroll
