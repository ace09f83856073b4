#pragma once

#include "modulation/CurveMod.h"
#include "modulation/views/AutoModUI.h"
#include "modulation/views/CurveEditor.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The editor of a curve modulator: its curve above its three knobs. */
class CurveModUI : public AutoModUI,
                   private juce::Timer
{
public:
    explicit CurveModUI (CurveMod* curveMod);
    ~CurveModUI() override;

    void resized() override;

private:
    /** Thirty times a second the curve editor shows the modulator's position along its curve. */
    void timerCallback() override { curveEditor.repaint(); }

    CurveEditor curveEditor;
    QM_Slider rate, depth, loopMode;
};
} // namespace spinroll
