#pragma once

#include "effect_ui/EffectEditor.h"
#include "effect_ui/FilterBandControls.h"
#include "effect_ui/graphs/CompHistGraph.h"
#include "effect_ui/graphs/ParaFreqGraph.h"
#include "effect_ui/graphs/TransferCurve.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
class CompressorProcessor;

/** The compressor's editor: its history between two meters, in one of three views. The history view shows the main
    knobs over the graph; the response view lays the transfer curve over the graph's level part, with the dynamics
    controls below; the input view shows the detector's EQ, the trigger and the stereo options. Narrower or lower than
    its natural size, it shows the history with the transfer curve alone.
*/
class CompressorUI : public EffectEditor
{
public:
    explicit CompressorUI (CompressorProcessor& compressorToShow);
    ~CompressorUI() override;

    void refreshUI() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** A lamp that glows with a level of its owner's, read every 50 ms while it shows. */
    class ShaperLED : public juce::Component,
                      private juce::Timer
    {
    public:
        explicit ShaperLED (std::function<float()> levelToShow) : level (std::move (levelToShow)) {}

        void paint (juce::Graphics&) override;
        void visibilityChanged() override;

    private:
        void timerCallback() override { repaint(); }

        std::function<float()> level;
    };

private:
    enum class View
    {
        history,
        response,
        input
    };

    struct RoutingButton
    {
        juce::TextButton* button;
        std::function<void (CompressorProcessor&, bool)> apply;
        std::function<bool (const CompressorProcessor&)> isOn;
    };

    void setUpViewButtons();
    void setUpDynamicsButtons();
    void setUpStereoButtons();
    void setUpDetectorControls();

    View getView() const;
    void layOutHistoryView();
    void layOutResponseView();
    void layOutInputView();
    void placeAutoRelease();
    void paintTitles (juce::Graphics&);

    CompressorProcessor& compressor;
    float shownThreshold;

    CompHistGraph history;
    AudioLevelIndicator inMeter, outMeter;
    juce::DrawableButton historyButton { "history", juce::DrawableButton::ImageFitted },
        responseButton { "response", juce::DrawableButton::ImageFitted },
        inputButton { "input", juce::DrawableButton::ImageFitted };
    QM_Button autoReleaseButton, eqEnableButton, autoMakeupButton;
    juce::TextButton peakButton { "Peak" }, rmsButton { "Rms" };
    juce::TextButton softButton { "Soft" }, tradButton { "Trad" }, tapeButton { "Tape" };
    juce::TextButton compressButton { "Compress" }, expandButton { "Expand" }, upButton { "Up" }, downButton { "Down" };
    juce::TextButton midByMidButton { "M" }, midBySideButton { "S" }, sideByMidButton { "M" }, sideBySideButton { "S" };
    juce::TextButton stereoButton;
    ShaperLED led;
    juce::TextButton auditionButton { "audition" };
    juce::ComboBox triggerBox;
    ParaFreqGraph detectorGraph;
    FilterBandControls detectorBand;
    std::unique_ptr<TransferCurve> transferCurve;
    QM_Slider spareRatio, spareThreshold;
    std::vector<RoutingButton> routing;
};
} // namespace spinroll
