#pragma once

#include "modulation/CurveMod.h"
#include "modulation/views/AutoModUI.h"
#include "modulation/views/CurveEditor.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
/** The editor of a curve modulator: its curve above its three knobs. */
class CurveModUI : public AutoModUI
{
public:
    explicit CurveModUI (CurveMod* curveMod);

    void resized() override;

private:
    CurveEditor curveEditor;
    QM_Slider rate, depth, loopMode;
};
} // namespace spinroll
