#pragma once

#include "ui/widgets/QM_Slider.h"

namespace spinroll
{
class FFTProcessor;
class GraphicEQProcessor;

/** The graphic equaliser's editor: a bar per band, lowest on the left, under the live spectrum. A press or a drag sets
    the band under the pointer to the pointer's height. The equaliser must outlive it.
*/
class GraphicEQUI : public ColorShiftingComponent
{
public:
    explicit GraphicEQUI (GraphicEQProcessor& eqToShow);
    ~GraphicEQUI() override;

    /** Sets the band under the pointer; any component below the editor may have sent the event. */
    void handleMouse (const juce::MouseEvent& event);

    void mouseDown (const juce::MouseEvent& event) override { handleMouse (event); }
    void mouseDrag (const juce::MouseEvent& event) override { handleMouse (event); }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    /** One band's bar. It only shows its value: the editor sets the bands. */
    class EQSlider : public QM_Slider
    {
    public:
        explicit EQSlider (MidiParam* band);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override {}
        void mouseDrag (const juce::MouseEvent&) override {}
    };

    int getNumBands() const noexcept { return std::max (0, sliders.size() - firstBandIndex); }

    static constexpr int firstBandIndex = 2;

    GraphicEQProcessor& eq;
    juce::OwnedArray<EQSlider> sliders;
    std::unique_ptr<juce::Component> spectrum;
};

} // namespace spinroll
