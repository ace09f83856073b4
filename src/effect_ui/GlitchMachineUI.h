#pragma once

#include "effect_ui/ChanceSequenceUI.h"
#include "effect_ui/EffectEditor.h"
#include "ui/widgets/AudioLevelIndicator.h"

namespace spinroll
{
class ADSR_ControlUI;
class FilterGraph;
class GlitchProcessor;
class WaveGeneratorGraph;

/** The glitch machine's recording: the level of both measures of its ring as a mirrored shape, with the loop that
    plays, the area outside it shaded, and the read position. The loop and the read position are placed by where they
    lie in their measure.

    The processor must outlive the view. Message thread only.
*/
class StutterViewer : public ColorShiftingComponent,
                      private juce::Timer
{
public:
    explicit StutterViewer (GlitchProcessor& processor);

    /** 0 for silence up to 1 at full scale, for a column of a view this wide; negative for a column whose level is
        not a number, where the shape ends. */
    float getColumnLevel (int column, int width) const noexcept;

    void paint (juce::Graphics&) override;

private:
    void timerCallback() override { repaint(); }

    juce::Path makeShape (juce::ColourGradient& fill, juce::Colour base) const;
    void paintLoop (juce::Graphics&) const;
    void paintReadPosition (juce::Graphics&) const;

    GlitchProcessor& processor;
};

/** The glitch machine's editor: the recording above the chances of its sixteen steps, the knobs of the slice and of
    the pitch, the meters of the input and of the glitches with their volumes, and at the right the LFO that sweeps
    the filter, the filter's response, and the envelope.
*/
class GlitchMachineUI : public EffectEditor,
                        public juce::SettableTooltipClient
{
public:
    explicit GlitchMachineUI (GlitchProcessor& processor);
    ~GlitchMachineUI() override;

    StutterViewer& getViewer() noexcept { return viewer; }
    ChanceSequenceUI& getStepEditor() noexcept { return stepEditor; }
    AudioLevelIndicator& getDryMeter() noexcept { return dryMeter; }
    AudioLevelIndicator& getWetMeter() noexcept { return wetMeter; }
    FilterGraph& getFilterGraph() const noexcept { return *filterGraph; }
    WaveGeneratorGraph& getLfoGraph() const noexcept { return *lfoGraph; }
    ADSR_ControlUI& getEnvelopePanel() const noexcept { return *envelopePanel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void setUpMeter (AudioLevelIndicator& meter, int paramIndex, const juce::String& name, const juce::String& label);
    void layOutKnobs();
    void layOutRightColumn();

    GlitchProcessor& processor;
    StutterViewer viewer;
    ChanceSequenceUI stepEditor;
    AudioLevelIndicator dryMeter, wetMeter;
    std::unique_ptr<FilterGraph> filterGraph;
    std::unique_ptr<WaveGeneratorGraph> lfoGraph;
    std::unique_ptr<ADSR_ControlUI> envelopePanel;
};
} // namespace spinroll
