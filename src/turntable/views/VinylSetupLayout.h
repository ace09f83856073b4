#pragma once

#include "turntable/views/TT_DiscUI.h"
#include "turntable/views/TT_FreqGraph.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class VinylAdaptor;

/** The meter of a vinyl input, with a line at the decoder's noise gate. */
class VinylInAudioLevel : public AudioLevelIndicator
{
public:
    explicit VinylInAudioLevel (VinylAdaptor&);

    void paint (juce::Graphics&) override;

private:
    VinylAdaptor& adaptor;
};

/** The level, gate and filter controls of a deck's vinyl input, beside a platter and a plot of the decoded speed. */
class VinylSetupLayout : public ColorShiftingComponent
{
public:
    explicit VinylSetupLayout (VinylAdaptor&);

    void paint (juce::Graphics&) override { refreshColors(); }
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

private:
    QM_Slider cutoffSlider, freqSlider, bandwidthSlider, sharpnessSlider, gainSlider;
    VinylInAudioLevel meter;
    TT_DiscUI platter;
    TT_FreqGraph speedGraph;
    juce::ToggleButton noiseFilterButton { "Noise Filter" }, controlFilterButton { "Control Filter" };
};
} // namespace spinroll
