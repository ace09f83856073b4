#pragma once

#include "turntable/views/RepaintTimer.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class Turntable;

/** A bar that shows how far a deck's place in the measure has drifted from the host's. In phase there is none. */
class PhaseMonitor : public ColorShiftingComponent
{
public:
    explicit PhaseMonitor (Turntable& deckToShow) : deck (deckToShow) { setOpaque (true); }

    void paint (juce::Graphics&) override;

private:
    float getBarEnd() const;

    Turntable& deck;
    RepaintTimer repaintTimer { *this, 100, [this] (auto& frame) { frame.push_back (getBarEnd()); } };
};
} // namespace spinroll
