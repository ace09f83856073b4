/*
 * Sets up the vibrato's editor on the shared LFO editor, which receives the rate and depth
 * parameters, and leaves the layout to the base by naming the five knobs to go under the graph.
 */
#include "effect_ui/VibratoUI.h"

#include "effects/modulated/VibratoProcessor.h"
#include "modulation/views/WaveGeneratorGraph.h"

namespace spinroll
{
namespace
{
using Param = VibratoProcessor::Param;
} // namespace

VibratoUI::VibratoUI (VibratoProcessor& processor) : LfoEffectUI (processor, Param::freq, Param::depth)
{
    setWantsKeyboardFocus (false);
    setNaturalSize (450, 200);
}

void VibratoUI::resized()
{
    placeGraphOverKnobs ({ Param::dryWet, Param::freq, Param::delay, Param::depth, Param::skew });
}

juce::Component* VibratoProcessor::createNativeUI()
{
    return new VibratoUI (*this);
}

} // namespace spinroll
