#pragma once

#include "ui/widgets/QM_Button.h"

namespace spinroll
{
/** A button in two halves: the left one presses the parameter, the right one only runs onClick. It shows an armed and
    an active state, which it asks its owner for.
*/
class TriggerButton : public QM_Button,
                      private juce::Timer
{
public:
    explicit TriggerButton (MidiParam* parameter);

    /** A faint drawing behind the left part of the button, over a fraction of its width. */
    void setGraphic (const juce::Path& path, float widthFraction = 0.4f);

    void refreshColorsByState (bool on);

    std::function<bool()> isArmed = [] { return false; };

    /** Asked only while the button is armed. */
    std::function<bool()> isActive = [] { return false; };

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { repaint(); }

    void paintGraphic (juce::Graphics&, juce::Colour colour) const;
    void paintTriggerZone (juce::Graphics&, juce::Colour colour, bool active) const;
    void paintIconZone (juce::Graphics&, const MidiParam&, juce::Colour colour, bool active) const;
    bool isMouseInTriggerZone() const;

    juce::Path graphic;
    float graphicWidth = 0.4f;
};
} // namespace spinroll
