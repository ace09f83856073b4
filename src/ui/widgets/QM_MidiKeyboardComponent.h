#pragma once

#include "ui/style/ColorShiftingComponent.h"

#include <array>
#include <atomic>
#include <bitset>
#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>

namespace spinroll
{
class QM_MidiKeyboardComponent;

/** One of the two arrows that scroll a keyboard by octaves. */
class QM_MidiKeyboardUpDownButton : public juce::Button
{
public:
    QM_MidiKeyboardUpDownButton (QM_MidiKeyboardComponent& owner, bool scrollsUp);

    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool isOver, bool isDown) override;

private:
    QM_MidiKeyboardComponent& keyboard;
    const bool movesUp;
};

/** A piano keyboard that plays into a MidiKeyboardState, from the mouse and the computer's keys, and shows the notes
    that sound in it. The state must outlive it, and may be changed on any thread.
*/
class QM_MidiKeyboardComponent : public ColorShiftingComponent,
                                 public juce::ChangeBroadcaster,
                                 private juce::MidiKeyboardState::Listener,
                                 private juce::Timer
{
public:
    enum class Orientation
    {
        horizontal,
        verticalFacingLeft,
        verticalFacingRight
    };

    QM_MidiKeyboardComponent (juce::MidiKeyboardState& keyboardState, Orientation initialOrientation);
    ~QM_MidiKeyboardComponent() override;

    /** The width of a white key, in pixels. */
    void setKeyWidth (float width);
    void setOrientation (Orientation newOrientation);
    void setAvailableRange (int lowestNote, int highestNote);

    /** Scrolls, and sends a change message when another note has become the first. */
    void setLowestVisibleKey (int note) { setLowestVisibleKeyFloat (static_cast<float> (note)); }
    void setLowestVisibleKeyFloat (float note);
    int getLowestVisibleKey() const noexcept { return static_cast<int> (firstKey); }
    void setScrollButtonsVisible (bool canScroll);

    void setMidiChannel (int channel);
    void setMidiChannelsToDisplay (int channelMask);

    /** With `useMousePosition`, a press nearer the front of a key plays louder, up to this velocity. */
    void setVelocity (float newVelocity, bool useMousePosition);
    void setOctaveForMiddleC (int octave);

    /** Offsets count in semitones from the C of the base octave. */
    void setKeyPressForNote (const juce::KeyPress& key, int offset);
    void removeKeyPressForNote (int offset);
    void clearKeyMappings();
    void setKeyPressBaseOctave (int octave) noexcept { mappingOctave = octave; }

    /** Where a key lies along the keyboard as it is scrolled now. */
    juce::Range<int> getKeyPos (int note) const;
    int getKeyStartPosition (int note) const { return getKeyPos (note).getStart(); }

    /** A key's rectangle over the keyboard's whole depth. */
    juce::Rectangle<int> getWhiteNotePos (int note) const;

    /** The note at a point, or -1, with how far towards the key's front the point lies. */
    int xyToNote (juce::Point<int> position, float& positionVelocity) const;

    /** Ends every note that the mouse or the computer's keys hold. */
    void resetAnyKeysInUse();
    void repaintNote (int note);

    virtual void drawUpDownButton (juce::Graphics&, int width, int height, bool isOver, bool isDown, bool movesUp);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseEnter (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseExit (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseUp (const juce::MouseEvent& e) override { updateNoteUnderMouse (e, false); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool keyStateChanged (bool isKeyDown) override;
    void focusLost (FocusChangeType) override { resetAnyKeysInUse(); }
    void lookAndFeelChanged() override;
    void colourChanged() override { repaint(); }

protected:
    virtual void drawWhiteNote (int note, juce::Graphics&, juce::Rectangle<int> area, bool isDown, bool isOver,
                                juce::Colour lineColour, juce::Colour textColour);
    virtual void drawBlackNote (int note, juce::Graphics&, juce::Rectangle<int> area, bool isDown, bool isOver,
                                juce::Colour fill);
    virtual juce::String getWhiteNoteText (int note);

    /** Returning false keeps the press from playing the note. */
    virtual bool mouseDownOnKey (int /*note*/, const juce::MouseEvent&) { return true; }
    virtual void mouseDraggedToKey (int /*note*/, const juce::MouseEvent&) {}

    /** Where a key lies along a keyboard that starts at note 0. */
    virtual juce::Range<int> getKeyPosition (int note, float whiteKeyWidth) const;

private:
    static constexpr int numNotes = 128, notesPerOctave = 12, noNote = -1;

    struct Pointer
    {
        int noteUnder = noNote, noteHeld = noNote;
    };

    struct KeyMapping
    {
        juce::KeyPress key;
        int offset;
    };

    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { stateChanged = true; }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { stateChanged = true; }
    void timerCallback() override;

    bool isHorizontal() const noexcept { return orientation == Orientation::horizontal; }
    int getLength() const noexcept { return isHorizontal() ? getWidth() : getHeight(); }
    int getDepth() const noexcept { return isHorizontal() ? getHeight() : getWidth(); }

    /** Turns a rectangle whose x runs along the keyboard, and whose y runs from the keys' backs, into the component's.
     */
    juce::Rectangle<int> orient (juce::Rectangle<int> area) const;
    int remappedXYToNote (juce::Point<int> position, float& positionVelocity) const;
    void layOutScrollButtons();
    void updateNoteUnderMouse (const juce::MouseEvent&, bool isHeld);
    void release (Pointer&);
    void paintKeys (juce::Graphics&, bool black);
    void paintShading (juce::Graphics&, juce::Colour colour, int length) const;

    juce::MidiKeyboardState& state;
    Orientation orientation;
    int scrollOffset = 0;
    int blackKeyLength = 1;
    float keyWidth = 16.0f;
    int rangeStart = 0, rangeEnd = numNotes - 1;
    float firstKey = 48.0f;
    bool scrollingAllowed = true;
    int octaveForMiddleC = 3;

    int midiChannel = 1;
    int displayedChannels = 0xffff;
    float velocity = 1.0f;
    bool velocityFromPosition = true;

    std::array<Pointer, 10> pointers;
    std::vector<KeyMapping> keyMappings;
    int mappingOctave = 6;
    std::bitset<numNotes> keysPressed, keysDrawnDown;
    std::atomic<bool> stateChanged { false };

    QM_MidiKeyboardUpDownButton scrollDown { *this, false }, scrollUp { *this, true };
};
} // namespace spinroll
