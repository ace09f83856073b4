#pragma once

#include "effect_ui/graphs/CurveTrail.h"
#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/HeldGesture.h"

namespace spinroll
{
class CompressorProcessor;

/** A compressor's output level against its input level, with a fading cloud of the levels that pass through it and a
    histogram of each at the edges. A drag sets the threshold (up and down) and the ratio (across).
    The compressor must outlive it. Message thread.
*/
class TransferCurve : public SyncRepaintComponent
{
public:
    explicit TransferCurve (CompressorProcessor& compressorToShow);

    /** Both axes run from -60 dB at the bottom left to 0 dB, on the dynamics scale. */
    float get_X_for_db (float decibels) const noexcept;
    float get_Y_for_db (float decibels) const noexcept;
    float get_dB_for_X (float x) const noexcept;
    float get_dB_for_Y (float y) const noexcept;

    /** The compressor's static curve, one point for each column of pixels. Every paint rebuilds it. */
    const juce::Path& getCurve() const noexcept { return curve; }

    void paint (juce::Graphics&) override;
    void resized() override { trail.resized(); }
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void refreshCurve();
    void paintMarker (juce::Graphics&, juce::Point<float> newest) const;
    float getThresholdY() const;

    CompressorProcessor& compressor;
    HeldGesture thresholdGesture, ratioGesture;
    juce::Path curve;
    CurveTrail trail;
};

} // namespace spinroll
