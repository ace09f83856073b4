#pragma once

#include "effect_ui/EffectEditor.h"
#include "effect_ui/FilterBandControls.h"
#include "effect_ui/LimiterControl.h"
#include "effect_ui/graphs/ParaFreqGraph.h"
#include "ui/widgets/AudioLevelIndicator.h"

namespace spinroll
{
class BalanciaEQAP;

/** The parametric EQ's editor: its graph, the controls of the selected band with a band selector under it, and a side
    column with the mix, the output level with the post gain, and the limiter. Below its natural size only the graph
    shows. The EQ must outlive it.
*/
class BalanciaEditor : public EffectEditor
{
public:
    explicit BalanciaEditor (BalanciaEQAP& eqToShow);
    ~BalanciaEditor() override;

    /** Follows the EQ's selected band, from the EQ's change messages and the graph's. */
    void refreshUI() override;

    void resized() override;

    /** A round badge of the selected band, whose menu selects a band and places it if it is not placed yet. */
    class FilterSelectorCombo : public QM_ComboBox
    {
    public:
        explicit FilterSelectorCombo (BalanciaEQAP& eqToShow);

        void paint (juce::Graphics&) override;
        void showPopup() override;

        /** Applies a choice of the menu: an item's id is one more than its band. */
        void choose (int result);

    private:
        BalanciaEQAP& eq;
    };

private:
    BalanciaEQAP& eq;
    FilterBandControls bandControls;
    ParaFreqGraph graph;
    juce::TextButton sideButton { ">>" };
    FilterSelectorCombo bandSelector;
    AudioLevelIndicator levelMeter;
    LimiterControl limiterPanel;
};

} // namespace spinroll
