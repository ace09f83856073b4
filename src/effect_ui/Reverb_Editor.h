#pragma once

#include "effect_ui/EffectEditor.h"
#include "effect_ui/graphs/FilterGraph.h"
#include "ui/widgets/QM_Button.h"

namespace spinroll
{
class ReverbProcessor;
class WaveGeneratorGraph;

/** The reverb's editor: the room knobs over the filter knobs on the left, and on the right the response of the filter
    on the wet signal over the shape of the LFO that sweeps it. A switch under the "Filter" header turns the filter on,
    and the graphs are enabled while it is.
*/
class Reverb_Editor : public EffectEditor
{
public:
    explicit Reverb_Editor (ReverbProcessor& processor);
    ~Reverb_Editor() override;

    /** Enables the graphs while the filter is on. */
    void refreshUI() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    ReverbProcessor& reverb;
    FilterGraph filterGraph;
    QM_Button filterSwitch;
    std::unique_ptr<WaveGeneratorGraph> lfoGraph;
};

} // namespace spinroll
