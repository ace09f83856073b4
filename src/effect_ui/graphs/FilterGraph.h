#pragma once

#include "ui/widgets/QM_ComboBox.h"
#include "ui/widgets/QM_IconComboBox.h"
#include "ui/widgets/XY_Graph.h"

namespace spinroll
{
class AutoFilterProcessor;

/** An auto-filter's response over its live spectrum, with a handle for cut-off and resonance, and selectors for the
    type and the slope that fade in under the mouse. The filter must outlive it.
*/
class FilterGraph : public XY_Graph,
                    private juce::ChangeListener
{
public:
    explicit FilterGraph (AutoFilterProcessor& filterToShow);
    ~FilterGraph() override;

    /** Shows the type selector before the mouse has first come over the graph. */
    void showTypeSelector();

    /** On at first. While off, the mouse leaves the selectors' visibility alone. */
    void setFadeSelectors (bool shouldFade) noexcept { fadeSelectors = shouldFade; }

    /** Links the handle, whose height is the gain for the types that have one and otherwise the resonance. */
    void linkHandle (MidiParam& frequency, MidiParam& resonance, MidiParam& gain);

    /** Makes the selectors show the filter. The graph does so itself at each of the filter's change messages. */
    void refreshUI();

    void refreshGraph() override;
    void paintInfo (juce::Graphics& g) override { drawFrequencyGrid (g); }
    float getXforF (float hertz) override;

    /** For the grid alone, on a fixed scale: the curve is fitted to the view. */
    float getYforGain (float decibels) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void resized() override;

private:
    /** Fades the selectors out when the mouse leaves the graph by way of one of them. */
    struct SelectorWatcher : juce::MouseListener
    {
        explicit SelectorWatcher (FilterGraph& owner) : graph (owner) {}
        void mouseExit (const juce::MouseEvent& event) override { graph.mouseExit (event); }

        FilterGraph& graph;
    };

    void changeListenerCallback (juce::ChangeBroadcaster*) override { refreshUI(); }
    void drawResponse (juce::Graphics&, const juce::Path& curve, float zeroY) const;

    AutoFilterProcessor& filter;
    std::unique_ptr<juce::Component> spectrum;
    SelectorWatcher selectorWatcher { *this };
    QM_ComboBox orderSelector { "order" };
    QM_IconComboBox typeSelector;
    juce::ComponentAnimator animator;
    bool fadeSelectors = true;
};

} // namespace spinroll
