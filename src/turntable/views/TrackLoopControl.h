#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class MidiParam;

/** A row of loop lengths from 1/64 to 16 measures. Holding the mouse on one rolls a loop of that length; the arrows at
    the ends move the row when not all fit. The parameters must outlive it.
*/
class TrackLoopControl : public juce::Component,
                         private juce::ChangeListener
{
public:
    TrackLoopControl (MidiParam& length, MidiParam& trigger);
    ~TrackLoopControl() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseMove (const juce::MouseEvent&) override { repaint(); }

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override { repaint(); }
    int getNumCells() const noexcept;
    float getCellWidth() const noexcept;
    float getLengthOfCell (int cell) const noexcept;
    void setLengthFrom (int x);
    void paintArrows (juce::Graphics&);
    void paintCell (juce::Graphics&, int cell);

    MidiParam &length, &trigger;
    int firstShown = 0; ///< how many doublings the leftmost cell lies above the shortest length
    bool isRolling = false;
};
} // namespace spinroll
