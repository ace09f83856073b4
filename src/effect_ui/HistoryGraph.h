#pragma once

#include "effect_ui/graphs/LevelHistoryView.h"

namespace spinroll
{
class SpectrafoldAP;

/** The scrolling background of the shaper's editor. Its gain runs from -60 to 60 dB around a centre line. */
class HistoryGraph : public LevelHistoryView
{
public:
    /** The room between the level scale and each end of its region. */
    static constexpr int levelMargin = 10;

    explicit HistoryGraph (SpectrafoldAP& shaper);

private:
    float getLevelY (float decibels) const override;
    float getGainY (float decibels) const override;
    CurveFills getCurveFills() const override;
    void paintBackground (juce::Graphics&) override;
    void paintGainScale (juce::Graphics&) override;

    SpectrafoldAP& processor;
};
} // namespace spinroll
