#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class InternalPlugin;

/*  The views of later layers that the frame opens. Each function is defined at the foot of its view's own source file
    and returns the view at its natural size.
*/

/** The modulation rack under the toolbar. */
std::unique_ptr<juce::Component> createModRow (InternalPlugin& processor);

/** The full modulation editor, opened on a parameter and, unless `modSlot` is -1, on that modulator. */
std::unique_ptr<juce::Component> createModLayout (InternalPlugin& processor, int paramIndex, int modSlot);

/** The modulation depths of one parameter. It is shown as a temporary window and may delete itself. */
std::unique_ptr<juce::Component> createModMixer (InternalPlugin& processor, int paramIndex);

std::unique_ptr<juce::Component> createPresetSavePanel (InternalPlugin& processor);
std::unique_ptr<juce::Component> createPresetBrowser (InternalPlugin& processor);
std::unique_ptr<juce::Component> createAccountPanel (InternalPlugin& processor);

/** Opens the save panel in a window of its own. */
void showPresetSavePanel (InternalPlugin& processor);

/** Opens the preset browser in a window of its own, at the given scale. */
void showPresetBrowser (InternalPlugin& processor, float scale);
} // namespace spinroll
