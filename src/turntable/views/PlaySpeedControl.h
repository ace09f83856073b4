#pragma once

#include "turntable/views/RepaintTimer.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class Turntable;

/** The slider of a deck's "Play Speed", over a bar that shows how far the deck is from normal speed just now. */
class PlaySpeedControl : public QM_Slider
{
public:
    explicit PlaySpeedControl (Turntable&);

    void paint (juce::Graphics&) override;

private:
    float getDeviation() const;

    Turntable& deck;
    RepaintTimer repaintTimer { *this, 100, [this] (auto& frame) { frame.push_back (getDeviation()); } };
};
} // namespace spinroll
