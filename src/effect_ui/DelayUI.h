#pragma once

#include "effect_ui/EffectEditor.h"

namespace spinroll
{
class DelayProcessor;
class FilterGraph;
class WaveGeneratorGraph;

/** The delay's editor: its two lines side by side, each with its level, feedback, pan and time knobs over its filter's
    response, the filter knobs and the shape of the LFO that sweeps the filter; and the dry and wet faders on the right.
*/
class DelayUI : public EffectEditor
{
public:
    explicit DelayUI (DelayProcessor& processor);
    ~DelayUI() override;

    /** Links each filter graph's height to the gain while its filter type has one, and lays out again. */
    void refreshUI() override;

    void resized() override;

private:
    void placeLine (int line, int x);
    bool lineHasGain (int line) const;

    DelayProcessor& delay;
    juce::OwnedArray<FilterGraph> filterGraphs;
    juce::OwnedArray<WaveGeneratorGraph> lfoGraphs;
};

} // namespace spinroll
