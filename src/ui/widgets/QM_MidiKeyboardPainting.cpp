/*
 * Paints a MIDI keyboard in two passes over the notes from rangeStart to rangeEnd, white keys
 * first and black keys on top, with a shading strip laid along the back edge after each pass.
 * Shapes are worked out as a position along the keyboard and a depth across it, and orient() turns
 * them to the actual layout, so one set of drawing code serves horizontal and vertical keyboards.
 * Pressed keys come from the shared MIDI state and hovered ones from the tracked pointers, both
 * read afresh on every paint. The scroll arrows and the key labels are drawn here too.
 */
#include "ui/widgets/QM_MidiKeyboardComponent.h"

#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace spinroll
{
namespace
{
using KeyColour = juce::MidiKeyboardComponent::ColourIds;
} // namespace

void QM_MidiKeyboardComponent::lookAndFeelChanged()
{
    // Storing the colour on the component makes it win over the component's own look and feel, so
    // white keys follow the default look and feel. It is a copy, so it has to be taken again at
    // each change.
    setColour (KeyColour::whiteNoteColourId,
               juce::LookAndFeel::getDefaultLookAndFeel().findColour (KeyColour::whiteNoteColourId));
}

void QM_MidiKeyboardComponent::paint (juce::Graphics& g)
{
    refreshColors();

    // The end of the last key, beyond which the component may continue without keys. The floor of
    // 0 keeps the widths below from going negative.
    const auto keysEnd = std::max (0, getKeyPos (rangeEnd).getEnd());
    const auto black = findColour (KeyColour::blackNoteColourId);

    g.fillAll (findColour (KeyColour::whiteNoteColourId));
    paintKeys (g, false);
    // This strip is forced opaque and stops with the keys. It has to come before the black keys,
    // which would otherwise be covered by it; the second strip keeps the look's own alpha and runs
    // the component's full length, over both kinds of key.
    paintShading (g, black.withAlpha (1.0f), keysEnd);

    g.setColour (findColour (KeyColour::keySeparatorLineColourId));
    g.fillRect (orient ({ 0, getDepth() - 1, keysEnd, 1 }));

    paintKeys (g, true);
    paintShading (g, black, getLength());
}

void QM_MidiKeyboardComponent::paintKeys (juce::Graphics& g, bool black)
{
    for (int note = rangeStart; note <= rangeEnd; ++note)
    {
        if (juce::MidiMessage::isMidiNoteBlack (note) != black)
            continue;

        const auto along = getKeyPos (note);
        const auto area = orient ({ along.getStart(), 0, along.getLength(), black ? blackKeyLength : getDepth() });
        const auto isDown = state.isNoteOnForChannels (displayedChannels, note);
        // With several pointers, one over the note is enough to mark it as hovered.
        const auto isOver = std::any_of (pointers.begin(), pointers.end(),
                                         [note] (Pointer pointer) { return pointer.noteUnder == note; });

        if (black)
            drawBlackNote (note, g, area, isDown, isOver, findColour (KeyColour::blackNoteColourId));
        else
            drawWhiteNote (note, g, area, isDown, isOver, findColour (KeyColour::keySeparatorLineColourId),
                           findColour (KeyColour::textLabelColourId));
    }
}

void QM_MidiKeyboardComponent::paintShading (juce::Graphics& g, juce::Colour colour, int length) const
{
    constexpr int depth = 10;
    // Sends an empty rectangle through orient() to learn where a given depth lies on screen, so
    // that the gradient turns with the layout.
    const auto atDepth = [this] (int across) { return orient ({ 0, across, 0, 0 }).getPosition().toFloat(); };

    g.setGradientFill (juce::ColourGradient (colour, atDepth (0), colour.withAlpha (0.0f), atDepth (depth), false));
    g.fillRect (orient ({ 0, 0, length, depth }));
}

void QM_MidiKeyboardComponent::drawWhiteNote (int note, juce::Graphics& g, juce::Rectangle<int> area, bool isDown,
                                              bool isOver, juce::Colour lineColour, juce::Colour textColour)
{
    // Pressing replaces the white colour instead of being overlaid on it. A translucent key-down
    // colour still looks right because paint() has already filled the background white.
    auto colour = findColour (isDown ? KeyColour::keyDownOverlayColourId : KeyColour::whiteNoteColourId);

    if (isOver)
        colour = colour.overlaidWith (findColour (KeyColour::mouseOverKeyOverlayColourId));

    g.setColour (colour.withRotatedHue (hueDrift (static_cast<float> (area.getX()))));
    g.fillRect (area);

    if (const auto text = getWhiteNoteText (note); text.isNotEmpty() && area.getHeight() > 10)
    {
        // Puts the label at the end of the key nearest the player: the bottom, or the left or
        // right side of a vertical keyboard.
        const auto atFront = isHorizontal()                                   ? juce::Justification::centredBottom
                             : orientation == Orientation::verticalFacingLeft ? juce::Justification::centredLeft
                                                                              : juce::Justification::centredRight;
        g.setColour (textColour);
        g.setFont (compat::makeFont (std::min (keyWidth * 0.9f, 12.0f)).withHorizontalScale (0.8f));
        g.drawFittedText (text, area.reduced (2), atFront, 1);
    }

    const auto along = getKeyPos (note);
    g.setColour (lineColour);
    g.fillRect (orient ({ along.getStart(), 0, 1, getDepth() }));

    // Each white key draws only the line at its start, so the last one has to close the row as
    // well.
    if (note == rangeEnd)
        g.fillRect (orient ({ along.getEnd(), 0, 1, getDepth() }));
}

void QM_MidiKeyboardComponent::drawBlackNote (int note, juce::Graphics& g, juce::Rectangle<int> area, bool isDown,
                                              bool isOver, juce::Colour fill)
{
    auto colour = fill;

    if (isDown)
        colour = colour.overlaidWith (findColour (KeyColour::keyDownOverlayColourId));

    if (isOver)
        colour = colour.overlaidWith (findColour (KeyColour::mouseOverKeyOverlayColourId));

    g.setColour (colour);
    g.fillRect (area);

    // A key this short has no room for the raised top, so the flat fill is all it gets.
    if (blackKeyLength < 10)
        return;

    // A pressed key loses its raised top and is outlined in the unpressed colour, which keeps it
    // distinct from its neighbours.
    if (isDown)
    {
        g.setColour (fill);
        g.drawRect (area);
        return;
    }

    const auto along = getKeyPos (note);
    // An eighth of the shorter side in whole pixels, at least 1: a key 16 by 80 gets 2, one 6 by
    // 40 gets 1.
    const auto indent = std::max (1, std::min (area.getWidth(), area.getHeight()) / 8);
    g.setColour (colour.withMultipliedBrightness (1.6f));
    // The lighter top starts at the back and covers seven eighths of the depth, 70 of 80 pixels,
    // leaving a darker front edge. The indent is applied before orient(), so it narrows the key
    // along the keyboard in any layout.
    g.fillRect (
        orient (juce::Rectangle (along.getStart(), 0, along.getLength(), 7 * blackKeyLength / 8).reduced (indent, 0)));
}

juce::String QM_MidiKeyboardComponent::getWhiteNoteText (int note)
{
    // Only one key per octave is named, and none at all once the keys are 14 pixels wide or less.
    if (keyWidth <= 14.0f || note % notesPerOctave != 0)
        return {};

    return juce::MidiMessage::getMidiNoteName (note, true, true, octaveForMiddleC);
}

void QM_MidiKeyboardComponent::drawUpDownButton (juce::Graphics& g, int width, int height, bool isOver, bool isDown,
                                                 bool movesUp)
{
    // The triangle below points right, and turns run clockwise on screen. Up therefore points
    // right on a horizontal keyboard, down when facing left (a quarter turn) and up when facing
    // right (three quarters); moving down adds half a turn.
    const auto upwardTurn = isHorizontal() ? 0.0f : orientation == Orientation::verticalFacingLeft ? 0.25f : 0.75f;

    juce::Path arrow;
    arrow.addTriangle (0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.5f);
    arrow.applyTransform (
        juce::AffineTransform::rotation (juce::MathConstants<float>::twoPi * (upwardTurn + (movesUp ? 0.0f : 0.5f))));

    g.fillAll (findColour (juce::KeyboardComponentBase::upDownButtonBackgroundColourId));
    g.setColour (findColour (juce::KeyboardComponentBase::upDownButtonArrowColourId)
                     .withAlpha (isDown   ? 1.0f
                                 : isOver ? 0.6f
                                          : 0.4f));
    g.fillPath (fitPath (arrow, juce::Rectangle<int> (width, height).reduced (1).toFloat()));
}
} // namespace spinroll
