#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class MBandCompressorProcessor;

/** One bar for each band of the multiband compressor, from its threshold to the right edge, shaded by its slope.
    A drag across a band's third of the meter sets that band's threshold. It repaints on a timer. Message thread.
*/
class BandedAudioLevelIndicators : public ColorShiftingComponent,
                                   private juce::Timer
{
public:
    explicit BandedAudioLevelIndicators (MBandCompressorProcessor& processorToShow);

    void paint (juce::Graphics&) override;
    void mouseDrag (const juce::MouseEvent&) override;

private:
    void timerCallback() override { repaint(); }

    MBandCompressorProcessor& processor;
};

/** The multiband compressor's editor: three knobs beside the band meter. */
class MBandCompressorUI : public EffectEditor
{
public:
    explicit MBandCompressorUI (MBandCompressorProcessor& processorToShow);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    BandedAudioLevelIndicators meter;
};
} // namespace spinroll
