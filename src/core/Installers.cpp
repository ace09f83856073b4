#include "core/Installers.h"

#include "support/Folders.h"
#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
// Presets and audio pack by a factor of 1 to 20; a far larger one is an archive made to fill the disk.
constexpr juce::int64 largestExpansion = 100;
constexpr juce::int64 expansionAllowance = 16 << 20;
constexpr juce::int64 spaceLeftFree = 256 << 20;
constexpr int bytesPerCopy = 65536;

const char* const unpackedExtension = ".installed";

bool isFolderEntry (const juce::ZipFile::ZipEntry& entry)
{
    return entry.filename.endsWithChar ('/') || entry.filename.endsWithChar ('\\');
}

/** Whether the archive's entries, as they state their sizes, fit what a real installer holds and the disk has room for.
 */
bool hasSensibleSize (const juce::ZipFile& zip, const juce::File& archive, const juce::File& folder)
{
    juce::int64 total = 0;

    for (int index = 0; index < zip.getNumEntries(); ++index)
        total += juce::jmax (juce::int64 { 0 }, zip.getEntry (index)->uncompressedSize);

    return total <= archive.getSize() * largestExpansion + expansionAllowance
           && total + spaceLeftFree <= folder.getBytesFreeOnVolume();
}

/** Copies no more than the entry says it holds: one whose data goes on beyond that is not written. */
bool copyEntry (juce::InputStream& source, juce::int64 statedSize, juce::OutputStream& target)
{
    juce::HeapBlock<char> buffer (bytesPerCopy);
    juce::int64 copied = 0;

    for (;;)
    {
        const auto wanted = (int) juce::jmin (juce::int64 { bytesPerCopy }, statedSize + 1 - copied);
        const auto got = source.read (buffer, wanted);

        if (got <= 0)
            return copied == statedSize;

        copied += got;

        if (copied > statedSize || ! target.write (buffer, (size_t) got))
            return false;
    }
}

void unpack (juce::ZipFile& zip, const juce::File& folder)
{
    for (int index = 0; index < zip.getNumEntries(); ++index)
    {
        // A link could lead a later entry of the same name out of the folder.
        const auto& entry = *zip.getEntry (index);
        const auto target = getFileInside (folder, entry.filename);

        if (entry.isSymbolicLink || isFolderEntry (entry) || target == juce::File())
            continue;

        if (const std::unique_ptr<juce::InputStream> source (zip.createStreamForEntry (index)); source != nullptr)
            writeFileSafely (target,
                             [&] (auto& stream) { return copyEntry (*source, entry.uncompressedSize, stream); });
    }
}

/** Each archive is unpacked once: it is set aside under another name first, so that the next start leaves the files
    that the user has since changed alone.
*/
void install (const juce::File& archive, const juce::File& folder)
{
    if (! isRegularFile (archive))
        return;

    if (juce::ZipFile probe (archive); probe.getNumEntries() == 0 || ! hasSensibleSize (probe, archive, folder))
        return;

    const auto unpacked = archive.withFileExtension (archive.getFileExtension() + unpackedExtension);

    if (! archive.moveFileTo (unpacked))
        return;

    juce::ZipFile zip (unpacked);
    unpack (zip, folder);
}
} // namespace

void checkForNewInstallers()
{
    const auto folder = folders::perUser();

    for (const auto& archive : findFilesInside (folder, false, "*.zip"))
        if (archive.getFileExtension() == ".zip")
            install (archive, folder);

    for (const auto& update : findFilesInside (folders::updates(), false))
        update.deleteFile();
}

} // namespace spinroll
