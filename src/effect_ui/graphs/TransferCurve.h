#pragma once

#include "ui/style/SyncRepaintComponent.h"
#include "ui/widgets/HeldGesture.h"

#include <array>

namespace spinroll
{
class CompressorProcessor;

/** A compressor's output level against its input level, with a fading cloud of the levels that pass through it and a
    histogram of each at the edges. A drag sets the threshold (up and down) and the ratio (across).
    The compressor must outlive it.
*/
class TransferCurve : public SyncRepaintComponent
{
public:
    explicit TransferCurve (CompressorProcessor& compressorToShow);

    /** Both axes run from -60 dB at the bottom left to 0 dB, on the DecibelScale. */
    float get_X_for_db (float decibels) const noexcept;
    float get_Y_for_db (float decibels) const noexcept;
    float get_dB_for_X (float x) const noexcept;
    float get_dB_for_Y (float y) const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    static constexpr int maxPointsPerFrame = 512;
    using Histogram = std::array<float, 60>;

    struct Levels
    {
        float inputDb, outputDb;
    };

    void refreshCurve();
    void advanceTrail();
    void plotPoints (juce::Graphics&);
    void paintHistogram (juce::Graphics&, const Histogram&, float x) const;
    void paintMarker (juce::Graphics&, Levels) const;
    float getThresholdY() const;

    CompressorProcessor& compressor;
    HeldGesture thresholdGesture, ratioGesture;
    juce::Image trail, previousTrail;
    Histogram inputHistogram {}, outputHistogram {};
    std::optional<Levels> newestLevels;
    juce::Path curve;
};

} // namespace spinroll
