/*
 * Builds a curve modulator's editor, the curve above a row of three knobs, and redraws the curve
 * from a timer that runs for as long as the editor exists.
 */
#include "modulation/views/CurveModUI.h"

namespace spinroll
{
CurveModUI::CurveModUI (CurveMod* curveMod)
    : AutoModUI (curveMod),
      curveEditor (&curveMod->getCurve()),
      rate (&curveMod->getRateParam()),
      depth (&curveMod->getDepthParam()),
      loopMode (&curveMod->getLoopModeParam())
{
    addAndMakeVisible (curveEditor);

    for (auto* knob : { &rate, &depth, &loopMode })
        addKnob (*knob);

    startTimerHz (30);
}

CurveModUI::~CurveModUI()
{
    stopTimer();
}

void CurveModUI::resized()
{
    constexpr int margin = 5;

    auto area = getLocalBounds();
    // The curve takes seven tenths: of 200 pixels, 140, which leaves 60, and 50 once the margins
    // are off, for the knobs.
    curveEditor.setBounds (area.removeFromTop (getHeight() * 7 / 10).reduced (margin));

    area.reduce (margin, margin);
    const auto third = area.getWidth() / 3;
    rate.setBounds (area.removeFromLeft (third));
    depth.setBounds (area.removeFromLeft (third));
    loopMode.setBounds (area);
}

std::unique_ptr<juce::Component> CurveMod::getEditor()
{
    return std::make_unique<CurveModUI> (this);
}
} // namespace spinroll
