#include "core/Installers.h"

#include "support/Folders.h"
#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
void unpack (const juce::File& archive, const juce::File& folder)
{
    juce::ZipFile zip (archive);

    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        // A link could lead a later entry of the same name out of the folder.
        const auto& entry = *zip.getEntry (index);

        if (! entry.isSymbolicLink && getFileInside (folder, entry.filename) != juce::File())
            zip.uncompressEntry (index, folder, true);
    }
}
} // namespace

void checkForNewInstallers()
{
    const auto folder = folders::perUser();

    for (const auto& archive : folder.findChildFiles (juce::File::findFiles, false, "*.zip"))
        if (archive.getFileExtension() == ".zip")
            unpack (archive, folder);

    for (const auto& update : folders::updates().findChildFiles (juce::File::findFiles, false))
        update.deleteFile();
}

} // namespace spinroll
