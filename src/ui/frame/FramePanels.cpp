/*
 * Opens panels in windows of their own, passing ownership of each new panel to Screen::show()
 * along with its processor.
 */
#include "ui/frame/FramePanels.h"

#include "core/InternalPlugin.h"
#include "ui/widgets/Screen.h"

namespace spinroll
{
void showPresetSavePanel (InternalPlugin& processor)
{
    Screen::show (createPresetSavePanel (processor), "Save Preset", &processor);
}

void showPresetBrowser (InternalPlugin& processor, float scale)
{
    Screen::show (createPresetBrowser (processor), processor.getName() + " Presets", &processor, scale);
}

void InternalPlugin::showAutomation (MidiParam* parameter, int modIndex)
{
    // A negative index becomes 0, the first parameter.
    Screen::show (createModLayout (*this, std::max (0, indexOfParam (parameter)), modIndex), "Mods", this);
}
} // namespace spinroll
