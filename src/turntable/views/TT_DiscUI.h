#pragma once

#include "turntable/MouseScratcher.h"
#include "ui/style/SyncRepaintComponent.h"

namespace spinroll
{
/** A platter that turns once a measure, carries the sound around the play head and scratches its deck under the mouse.
    Without a deck it stands still and ignores the mouse.
*/
class TT_DiscUI : public SyncRepaintComponent
{
public:
    explicit TT_DiscUI (Turntable* deckToShow) : deck (deckToShow), scratcher (deckToShow) {}

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override { scratcher.stopScratching(); }

private:
    void paintLevels (juce::Graphics&, float turn);

    Turntable* const deck;
    MouseScratcher scratcher;
};
} // namespace spinroll
