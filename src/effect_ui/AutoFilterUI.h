#pragma once

#include "effect_ui/EffectEditor.h"
#include "effect_ui/graphs/FilterGraph.h"
#include "modulation/views/ModRow.h"

namespace spinroll
{
class AutoFilterProcessor;

/** The auto-filter's editor: its response graph, bars for cut-off, resonance and (for the shelves and peaks) gain, a
    mix bar, and its modulators with the sweeping LFO. Below its natural size only the graph shows. The filter must
    outlive it.
*/
class AutoFilterUI : public EffectEditor
{
public:
    explicit AutoFilterUI (AutoFilterProcessor& filterToShow);

    /** Puts the handle's height on the gain while the type has one, and shows or hides the gain bar. */
    void refreshUI() override;

    void resized() override;

private:
    AutoFilterProcessor& filter;
    ModRow modRow;
    std::unique_ptr<FilterGraph> graph;
};

} // namespace spinroll
