/*
 * Hands the host a new master processor and gives up ownership of it.
 */
#include "plugin/SpinrollProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return spinroll::SpinrollProcessor::create().release();
}
