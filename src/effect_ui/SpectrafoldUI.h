#pragma once

#include "effect_ui/CurveGraph.h"
#include "effect_ui/EffectEditor.h"
#include "effect_ui/HistoryGraph.h"
#include "effect_ui/LimiterControl.h"
#include "ui/widgets/AudioLevelIndicator.h"
#include "ui/widgets/HeldGesture.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
class SpectrafoldAP;

/** The band shaper's editor: the input's spectrum with the two crossovers above the level history, the transfer curve
    over the history's level part, meters, the limiter, and two floating panels for the drive and detector times and
    for the banks. Narrower or lower than its natural size, it shows the history and the curve alone.
*/
class SpectrafoldUI : public EffectEditor
{
public:
    explicit SpectrafoldUI (SpectrafoldAP& shaper);
    ~SpectrafoldUI() override;

    void refreshUI() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** A small panel that the mouse moves about over the editor, under a title. */
    class FloatingPanel : public ColorShiftingComponent
    {
    public:
        explicit FloatingPanel (const juce::String& title);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent& event) override { dragger.dragComponent (this, event, nullptr); }

    private:
        juce::ComponentDragger dragger;
    };

    /** The drive and the detector's times. */
    class ControlContainer : public FloatingPanel
    {
    public:
        explicit ControlContainer (SpectrafoldAP& shaper);

        void resized() override;

    private:
        std::array<QM_Slider, 4> knobs;
    };

    /** Which bank the curve editor shows, and the morph between the two. It sends a change message when the bank
        changes.
    */
    class MorphContainer : public FloatingPanel,
                           public juce::ChangeBroadcaster
    {
    public:
        explicit MorphContainer (SpectrafoldAP& shaper);

        int getSelectedBank() const { return bButton.getToggleState() ? 1 : 0; }

        /** Reads the switch and the bank from the shaper, and changes neither. */
        void refreshUI();

        void resized() override;

    private:
        void select (int bank);

        SpectrafoldAP& processor;
        QM_Slider morphKnob;
        juce::TextButton aButton { "A" }, bButton { "B" };
        juce::DrawableButton enableButton { "enabled", juce::DrawableButton::ImageFitted };
    };

    /** The input's spectrum on the mel scale, with the band between the crossovers left bright. Dragging a crossover
        moves it; dragging between them moves both, and up or down narrows or widens the band.
    */
    class FFTBand : public SyncRepaintComponent
    {
    public:
        explicit FFTBand (SpectrafoldAP& shaper);

        void paint (juce::Graphics&) override;
        void resized() override;
        void mouseMove (const juce::MouseEvent&) override;
        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;

        void paint_line_at (juce::Graphics&, float frequency, bool labelled) const;

    private:
        enum class Grip
        {
            none,
            low,
            high,
            both
        };

        Grip findGrip (float x) const;
        void paintSpectrum (juce::Graphics&);
        void paintCrossovers (juce::Graphics&) const;

        SpectrafoldAP& processor;
        std::vector<float> bands;
        Grip grip = Grip::none;
        float lowAtPress = 0.0f, highAtPress = 1.0f;
        HeldGesture lowGesture, highGesture;
    };

private:
    bool isCompactLayout() const noexcept;

    SpectrafoldAP& processor;

    FFTBand band;
    AudioLevelIndicator inMeter, outMeter;
    QM_Button autoMakeupButton;
    juce::DrawableButton bandOnlyButton { "audition", juce::DrawableButton::ImageFitted };
    LimiterControl limiter;
    std::unique_ptr<CurveGraph> curveEditor;
    HistoryGraph history;
    ControlContainer controls;
    MorphContainer morph;
};
} // namespace spinroll
