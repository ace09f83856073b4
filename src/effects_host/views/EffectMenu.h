#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
class PluginReferencer;

/** The known effects in the shared order, then "Manage Plugins" and "Sort By". Message thread, like all of these. */
juce::PopupMenu createEffectMenu();

/** Shows that menu at a component, and hands the choice to myMenuCallback() if the slot is still there. */
void showEffectMenu (PluginReferencer& slot, juce::Component& target);

/** Changes the order of the menus, or loads the chosen effect into the slot, which may be null. */
void myMenuCallback (int result, PluginReferencer* slot);
} // namespace spinroll
