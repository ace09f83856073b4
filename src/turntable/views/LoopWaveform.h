#pragma once

#include "turntable/views/RepaintTimer.h"
#include "ui/style/ColorShiftingComponent.h"

namespace spinroll
{
class Turntable;

/** A picture of one measure in eight slices, taken anew at each of the host's measures and frozen during a roll. */
class LoopWaveform : public ColorShiftingComponent
{
public:
    explicit LoopWaveform (Turntable& deckToShow) : deck (deckToShow) { setOpaque (true); }

    void paint (juce::Graphics&) override;

private:
    void captureNewMeasure();
    juce::Path buildOutline() const;

    Turntable& deck;
    int lastMeasure = 0;
    std::vector<float> levels; ///< two measures around the play head, at one value a pixel
    RepaintTimer repaintTimer { *this, 50 };
};
} // namespace spinroll
