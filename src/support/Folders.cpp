/*
 * Builds the path of each folder from one of two roots, machineWide() or perUser(), which differ
 * only in the JUCE base directory. The names are where existing files are found: nothing here
 * moves files, so a changed name leaves them behind.
 */
#include "support/Folders.h"

namespace spinroll::folders
{
namespace
{
juce::File makerFolderIn (juce::File::SpecialLocationType base)
{
    // On macOS JUCE's application data directories are the Library folders, which is why this
    // level is added. It is added on the other platforms too.
    return juce::File::getSpecialLocation (base).getChildFile ("Application Support").getChildFile (makerName);
}
} // namespace

juce::File machineWide()
{
    return makerFolderIn (juce::File::commonApplicationDataDirectory);
}

juce::File machineWidePresets()
{
    return machineWide().getChildFile ("Presets");
}

juce::File machineWideDownloads()
{
    return machineWide().getChildFile ("Downloads");
}

juce::File machineWideSampleBanks()
{
    return machineWide().getChildFile ("SampleBanks");
}

juce::File perUser()
{
    return makerFolderIn (juce::File::userApplicationDataDirectory);
}

juce::File downloads()
{
    return perUser().getChildFile ("Downloads");
}

juce::File storeMedia()
{
    // Lies two levels below the per-user Downloads folder, so it moves along with downloads().
    return downloads().getChildFile ("API/Media");
}

juce::File settings()
{
    return perUser().getChildFile ("Settings");
}

juce::File layouts()
{
    return perUser().getChildFile ("Layouts");
}

juce::File midiMaps()
{
    return perUser().getChildFile ("Midi Maps");
}

juce::File tests()
{
    return perUser().getChildFile ("Tests");
}

juce::File updates()
{
    return perUser().getChildFile ("Updates");
}

juce::File library()
{
    return perUser().getChildFile ("Library");
}

juce::File presets()
{
    return perUser().getChildFile ("Presets");
}

juce::File sampleBanks()
{
    return perUser().getChildFile ("SampleBanks");
}

juce::File crashLog()
{
    return perUser().getChildFile ("crashLog");
}

} // namespace spinroll::folders
