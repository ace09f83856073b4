#pragma once

#include "effect_ui/graphs/LevelHistoryView.h"
#include "ui/widgets/HeldGesture.h"

namespace spinroll
{
class CompressorProcessor;

/** The compressor's scrolling history: its gain change above the separator, its input and output levels below, over a
    band that shows where the compressor acts. The threshold line drags up and down. The compressor must outlive it.
*/
class CompHistGraph : public LevelHistoryView
{
public:
    explicit CompHistGraph (CompressorProcessor& compressorToShow);

    /** The level scale, from 0 dB at the top of the lower part down to -60 dB just above the bottom. */
    float get_Y_for_dB (float decibels) const;
    float get_dB_for_Y (int y) const;

    /** The gain scale, from 0 dB at the top down to one and a half times the threshold, and at least 3 dB deep. */
    float get_Y_for_GR (float decibels) const;

    float getThresholdY() const;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    float getLevelY (float decibels) const override { return get_Y_for_dB (decibels); }
    float getGainY (float decibels) const override { return get_Y_for_GR (decibels); }
    CurveFills getCurveFills() const override;
    void paintBackground (juce::Graphics&) override;
    void paintGainScale (juce::Graphics&) override;

    bool isOnThresholdLine (juce::Point<float>) const;
    float getThresholdDb() const;
    float getLevelTop() const { return getSeparatorY() + 10.0f; }
    float getLevelSpan() const { return (float) getHeight() - getLevelTop() - 4.0f; }

    CompressorProcessor& compressor;
    HeldGesture thresholdDrag;
};
} // namespace spinroll
