/*
 * Turns mouse and computer key input into notes in a shared MidiKeyboardState and repaints the
 * keys whose state has changed. Layout is worked out as if the keyboard were horizontal; orient()
 * and xyToNote() convert to and from the vertical forms. A new key width, range or orientation
 * goes through resized(), which settles the first key and the scroll offset. Changes in the state
 * just set an atomic flag, which the timer picks up for repainting.
 */
#include "ui/widgets/QM_MidiKeyboardComponent.h"

namespace spinroll
{
QM_MidiKeyboardUpDownButton::QM_MidiKeyboardUpDownButton (QM_MidiKeyboardComponent& owner, bool scrollsUp)
    : juce::Button ({}), keyboard (owner), movesUp (scrollsUp)
{
    setOpaque (true);
}

void QM_MidiKeyboardUpDownButton::clicked()
{
    constexpr int octave = 12;
    const auto first = keyboard.getLowestVisibleKey();
    // Goes to the next multiple of 12: from 50 up to 60 or down to 48, and from 48 down to 36. The
    // setter limits the result to the available range.
    keyboard.setLowestVisibleKey ((movesUp ? first / octave + 1 : (first - 1) / octave) * octave);
}

void QM_MidiKeyboardUpDownButton::paintButton (juce::Graphics& g, bool isOver, bool isDown)
{
    keyboard.drawUpDownButton (g, getWidth(), getHeight(), isOver, isDown, movesUp);
}

QM_MidiKeyboardComponent::QM_MidiKeyboardComponent (juce::MidiKeyboardState& keyboardState,
                                                    Orientation initialOrientation)
    : state (keyboardState), orientation (initialOrientation)
{
    addChildComponent (scrollDown);
    addChildComponent (scrollUp);

    int offset = 0;

    // Offsets run from 0 for 'a' to 16 for ';'. With the initial base octave of 6 they play notes
    // 72 to 88.
    for (const auto key : std::string_view ("awsedftgyhujkolp;"))
        setKeyPressForNote (juce::KeyPress (key), offset++);

    setOpaque (true);
    setWantsKeyboardFocus (true);
    state.addListener (this);
    startTimer (50);
}

QM_MidiKeyboardComponent::~QM_MidiKeyboardComponent()
{
    // Unregistering first keeps the note-offs below from calling back here. They are needed
    // because the state lives on and would still hold the notes.
    state.removeListener (this);
    resetAnyKeysInUse();
}

void QM_MidiKeyboardComponent::setKeyWidth (float width)
{
    keyWidth = width;
    resized();
}

void QM_MidiKeyboardComponent::setOrientation (Orientation newOrientation)
{
    if (std::exchange (orientation, newOrientation) != newOrientation)
        resized();
}

void QM_MidiKeyboardComponent::setAvailableRange (int lowestNote, int highestNote)
{
    rangeStart = juce::jlimit (0, numNotes - 1, lowestNote);
    // The lower limit is the start just set, so 60 and 40 give a range of the single note 60.
    rangeEnd = juce::jlimit (rangeStart, numNotes - 1, highestNote);
    firstKey = juce::jlimit (static_cast<float> (rangeStart), static_cast<float> (rangeEnd), firstKey);
    resized();
}

void QM_MidiKeyboardComponent::setLowestVisibleKeyFloat (float note)
{
    const auto before = getLowestVisibleKey();
    // The fraction is kept, so small wheel steps add up until the whole note changes.
    firstKey = juce::jlimit (static_cast<float> (rangeStart), static_cast<float> (rangeEnd), note);

    if (getLowestVisibleKey() != before)
    {
        sendChangeMessage();
        resized();
    }
}

void QM_MidiKeyboardComponent::setScrollButtonsVisible (bool canScroll)
{
    if (std::exchange (scrollingAllowed, canScroll) != canScroll)
        resized();
}

void QM_MidiKeyboardComponent::setMidiChannel (int channel)
{
    if (channel == midiChannel)
        return;

    // Held notes must end on the channel they began on, so this comes before the change.
    resetAnyKeysInUse();
    midiChannel = juce::jlimit (1, 16, channel);
}

void QM_MidiKeyboardComponent::setMidiChannelsToDisplay (int channelMask)
{
    displayedChannels = channelMask;
    stateChanged = true;
}

void QM_MidiKeyboardComponent::setVelocity (float newVelocity, bool useMousePosition)
{
    velocity = juce::jlimit (0.0f, 1.0f, newVelocity);
    velocityFromPosition = useMousePosition;
}

void QM_MidiKeyboardComponent::setOctaveForMiddleC (int octave)
{
    octaveForMiddleC = octave;
    repaint();
}

void QM_MidiKeyboardComponent::setKeyPressForNote (const juce::KeyPress& key, int offset)
{
    removeKeyPressForNote (offset);
    keyMappings.push_back ({ key, offset });
}

void QM_MidiKeyboardComponent::removeKeyPressForNote (int offset)
{
    std::erase_if (keyMappings, [offset] (const KeyMapping& mapping) { return mapping.offset == offset; });
}

void QM_MidiKeyboardComponent::clearKeyMappings()
{
    // Without its mapping, a held key could no longer end its note.
    resetAnyKeysInUse();
    keyMappings.clear();
}

juce::Range<int> QM_MidiKeyboardComponent::getKeyPosition (int note, float whiteKeyWidth) const
{
    // Where the notes from C to B start within an octave, in white key widths. Note 61 at a width
    // of 16 starts at (35 + 0.58) * 16, rounded to 569, and is 11 wide.
    static constexpr std::array starts { 0.0f, 0.58f, 1.0f, 1.72f, 2.0f, 3.0f, 3.51f, 4.0f, 4.65f, 5.0f, 5.79f, 6.0f };
    constexpr int whiteKeysPerOctave = 7;
    constexpr float blackKeyWidth = 0.7f;

    const int keysBelowOctave = whiteKeysPerOctave * (note / notesPerOctave);
    const auto start =
        static_cast<float> (keysBelowOctave) + starts[static_cast<size_t> (std::max (0, note) % notesPerOctave)];
    const auto width = juce::MidiMessage::isMidiNoteBlack (note) ? blackKeyWidth : 1.0f;
    return juce::Range<int>::withStartAndLength (juce::roundToInt (start * whiteKeyWidth),
                                                 juce::roundToInt (width * whiteKeyWidth));
}

juce::Range<int> QM_MidiKeyboardComponent::getKeyPos (int note) const
{
    return getKeyPosition (note, keyWidth) - (getKeyPosition (rangeStart, keyWidth).getStart() + scrollOffset);
}

juce::Rectangle<int> QM_MidiKeyboardComponent::getWhiteNotePos (int note) const
{
    const auto along = getKeyPos (note);
    return orient ({ along.getStart(), 0, along.getLength(), getDepth() });
}

juce::Rectangle<int> QM_MidiKeyboardComponent::orient (juce::Rectangle<int> area) const
{
    // Facing left, the backs of the keys lie at the right edge and the low notes at the top.
    if (orientation == Orientation::verticalFacingLeft)
        return { getWidth() - area.getBottom(), area.getX(), area.getHeight(), area.getWidth() };

    // Facing right, the backs lie at the left edge and the low notes at the bottom: with a height
    // of 400, a key from 0 to 16 covers y from 384 to 400.
    if (orientation == Orientation::verticalFacingRight)
        return { area.getY(), getHeight() - area.getRight(), area.getHeight(), area.getWidth() };

    return area;
}

int QM_MidiKeyboardComponent::xyToNote (juce::Point<int> position, float& positionVelocity) const
{
    positionVelocity = 0.0f;

    if (! getLocalBounds().contains (position))
        return noNote;

    if (orientation == Orientation::verticalFacingLeft)
        position = { position.y, getWidth() - position.x };
    else if (orientation == Orientation::verticalFacingRight)
        position = { getHeight() - position.y, position.x };

    // The helper expects x counted from the start of the range, not from the visible edge, so the
    // scroll offset is added here.
    return remappedXYToNote (position.translated (scrollOffset, 0), positionVelocity);
}

int QM_MidiKeyboardComponent::remappedXYToNote (juce::Point<int> position, float& positionVelocity) const
{
    // Black keys lie on top of the white ones, so they are tried first.
    for (const auto black : { true, false })
    {
        if (black && position.y >= blackKeyLength)
            continue;

        for (int note = rangeStart; note <= rangeEnd; ++note)
        {
            if (juce::MidiMessage::isMidiNoteBlack (note) == black
                && getKeyPos (note).contains (position.x - scrollOffset))
            {
                // With a depth of 80, black keys are 56 long, so a y of 28 gives 0.5 on a black
                // key and 0.35 on a white one.
                positionVelocity =
                    static_cast<float> (position.y) / static_cast<float> (black ? blackKeyLength : getDepth());
                return note;
            }
        }
    }

    positionVelocity = 0.0f;
    return noNote;
}

void QM_MidiKeyboardComponent::resized()
{
    if (getLocalBounds().isEmpty())
        return;

    blackKeyLength = juce::roundToInt (static_cast<float> (getDepth()) * 0.7f);
    // getKeyPos() subtracts this offset, so it must be 0 while the full length is measured.
    scrollOffset = 0;

    const auto firstBefore = getLowestVisibleKey();
    const auto scrolls = scrollingAllowed && getKeyPos (rangeEnd).getEnd() > getLength();
    scrollDown.setVisible (scrolls);
    scrollUp.setVisible (scrolls);

    if (scrolls)
        layOutScrollButtons();
    else
        firstKey = static_cast<float> (rangeStart);

    if (getLowestVisibleKey() != firstBefore)
        sendChangeMessage();

    repaint();
}

void QM_MidiKeyboardComponent::layOutScrollButtons()
{
    const auto size = std::min (getLength() / 2, 12);
    scrollDown.setBounds (orient ({ 0, 0, size, getDepth() }));
    scrollUp.setBounds (orient ({ getLength() - size, 0, size, getDepth() }));

    float unused = 0.0f;
    // Finds the key from which the space between the buttons just fails to reach the range's end,
    // and takes the next one. For the full range with 16 pixel keys, which ends at 1200, a length
    // of 400 and 12 pixel buttons give an x of 824. That hits note 88, so 89 is the last useful
    // first key.
    const auto lastUsefulFirstKey =
        remappedXYToNote ({ getKeyPos (rangeEnd).getEnd() + 2 * size - getLength(), 0 }, unused) + 1;

    if (lastUsefulFirstKey < getLowestVisibleKey())
        firstKey = static_cast<float> (juce::jlimit (rangeStart, rangeEnd, lastUsefulFirstKey));

    // The offset is still 0 on the right-hand side, so this puts the first key directly after the
    // first button.
    scrollOffset = getKeyStartPosition (getLowestVisibleKey()) - size;
}

void QM_MidiKeyboardComponent::mouseDown (const juce::MouseEvent& e)
{
    float unused = 0.0f;

    if (const auto note = xyToNote (e.getPosition(), unused); note != noNote && mouseDownOnKey (note, e))
        updateNoteUnderMouse (e, true);
}

void QM_MidiKeyboardComponent::mouseDrag (const juce::MouseEvent& e)
{
    float unused = 0.0f;

    if (const auto note = xyToNote (e.getPosition(), unused); note != noNote)
        mouseDraggedToKey (note, e);

    // Runs for points off the keys too, so dragging out of the keyboard ends the held note.
    updateNoteUnderMouse (e, true);
}

void QM_MidiKeyboardComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto vertical = orientation == Orientation::verticalFacingLeft ? wheel.deltaY : -wheel.deltaY;
    const auto amount = isHorizontal() && wheel.deltaX != 0.0f ? wheel.deltaX : vertical;
    // The delta is scaled by the key width: 0.1 at 16 pixels scrolls by 1.6 notes.
    setLowestVisibleKeyFloat (firstKey - amount * keyWidth);
}

void QM_MidiKeyboardComponent::updateNoteUnderMouse (const juce::MouseEvent& e, bool isHeld)
{
    if (! juce::isPositiveAndBelow (e.source.getIndex(), pointers.size()))
        return;

    auto& pointer = pointers[static_cast<size_t> (e.source.getIndex())];
    float positionVelocity = 0.0f;
    const auto note = xyToNote (e.getPosition(), positionVelocity);

    if (note != pointer.noteUnder)
    {
        repaintNote (std::exchange (pointer.noteUnder, note));
        repaintNote (note);
    }

    // Moving within the held key must not strike it again.
    if (isHeld && note == pointer.noteHeld)
        return;

    release (pointer);

    if (isHeld && note != noNote)
    {
        state.noteOn (midiChannel, note, velocityFromPosition ? positionVelocity * velocity : velocity);
        pointer.noteHeld = note;
    }
}

void QM_MidiKeyboardComponent::release (Pointer& pointer)
{
    // The pointer is cleared before the search below, so it does not find itself. A second finger
    // on the same key keeps the note sounding.
    const auto note = std::exchange (pointer.noteHeld, noNote);

    if (note != noNote
        && std::none_of (pointers.begin(), pointers.end(), [note] (Pointer other) { return other.noteHeld == note; }))
        state.noteOff (midiChannel, note, 0.0f);
}

bool QM_MidiKeyboardComponent::keyStateChanged (bool)
{
    bool anyChanged = false;

    for (auto mapping = keyMappings.rbegin(); mapping != keyMappings.rend(); ++mapping)
    {
        const auto note = notesPerOctave * mappingOctave + mapping->offset;
        const auto isDown = mapping->key.isCurrentlyDown();

        // A repeating key brings no new state and is skipped, as are notes beyond 127: base octave
        // 10 with offset 8 gives 128.
        if (! juce::isPositiveAndBelow (note, numNotes) || keysPressed[static_cast<size_t> (note)] == isDown)
            continue;

        keysPressed[static_cast<size_t> (note)] = isDown;
        anyChanged = true;

        if (isDown)
            state.noteOn (midiChannel, note, velocity);
        else
            state.noteOff (midiChannel, note, 0.0f);
    }

    return anyChanged;
}

void QM_MidiKeyboardComponent::resetAnyKeysInUse()
{
    for (int note = 0; note < numNotes; ++note)
        if (keysPressed[static_cast<size_t> (note)])
            state.noteOff (midiChannel, note, 0.0f);

    keysPressed.reset();

    for (auto& pointer : pointers)
    {
        release (pointer);
        pointer.noteUnder = noNote;
    }
}

void QM_MidiKeyboardComponent::repaintNote (int note)
{
    if (note >= rangeStart && note <= rangeEnd)
        repaint (getWhiteNotePos (note));
}

void QM_MidiKeyboardComponent::timerCallback()
{
    // The flag is read and cleared in one step, so a change that arrives during the loop sets it
    // again for the next tick.
    if (! stateChanged.exchange (false))
        return;

    for (int note = rangeStart; note <= rangeEnd; ++note)
    {
        if (const auto isOn = state.isNoteOnForChannels (displayedChannels, note);
            keysDrawnDown[static_cast<size_t> (note)] != isOn)
        {
            keysDrawnDown[static_cast<size_t> (note)] = isOn;
            repaintNote (note);
        }
    }
}
} // namespace spinroll
