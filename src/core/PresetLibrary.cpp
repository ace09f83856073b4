/*
 * Finds a processor's preset files and settles which file a name stands for. The methods that list
 * or look up names build on rescan(), which stores its result under one lock, while getEntries()
 * is content with the stored one. The two worker threads have a lock of their own, because
 * starting or stopping one waits for the old thread, which may itself be inside rescan() and need
 * the first.
 */
#include "core/PresetLibrary.h"

#include "core/PresetFile.h"
#include "core/PresetThreads.h"
#include "core/StateKeys.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
constexpr const char* factoryPackName = "Core";
} // namespace

InternalPlugin::PresetLibrary::PresetLibrary (InternalPlugin& processor) : owner (processor) {}
// Defined here because deleting through the unique_ptrs needs the complete thread types, which the
// header does not include.
InternalPlugin::PresetLibrary::~PresetLibrary() = default;

std::vector<InternalPlugin::PresetLibrary::Entry> InternalPlugin::PresetLibrary::rescan()
{
    std::vector<Entry> found;

    for (const auto& [root, packOfLooseFiles] :
         { std::pair { folders::presets(), "" }, { folders::machineWidePresets(), factoryPackName } })
    {
        const auto folder = root.getChildFile (makeSafeFileName (owner.getName()));

        // A scan on a worker ends when its processor goes.
        for (const auto& file : findFilesInside (folder, true, juce::String ("*") + PresetFile::extension,
                                                 juce::File::findFiles | juce::File::ignoreHiddenFiles,
                                                 [] { return juce::Thread::currentThreadShouldExit(); }))
        {
            // The first folder below the processor's names the pack, so a relative path of
            // Bass/Deep/Sub.fx gives Bass. Loose files get an empty pack in the user's presets and
            // the factory pack in the machine-wide ones.
            const auto pack = file.getParentDirectory() == folder
                                  ? packOfLooseFiles
                                  : file.getRelativePathFrom (folder).upToFirstOccurrenceOf ("/", false, false);
            found.push_back ({ file.getFileNameWithoutExtension(), pack, file });
        }
    }

    // The user pack goes to the front before the sort, and as the sort is stable it stays ahead of
    // equal names. Otherwise the user's folder precedes the machine-wide one, as it was scanned
    // first.
    std::ranges::stable_partition (found, [] (const auto& entry) { return entry.pack == userPackName; });
    std::ranges::stable_sort (found,
                              [] (const auto& a, const auto& b) { return a.name.compareIgnoreCase (b.name) < 0; });
    // Keeps the first of neighbours with the same name, so a user's Pad displaces the factory Pad.
    // The comparison is exact: Pad and PAD both stay.
    found.erase (std::ranges::unique (found, {}, &Entry::name).begin(), found.end());

    const juce::ScopedLock guard (lock);
    entries = found;
    return found;
}

std::vector<InternalPlugin::PresetLibrary::Entry> InternalPlugin::PresetLibrary::getEntries()
{
    const juce::ScopedLock guard (lock);
    // The first call scans with the lock held, which rescan() then takes again; a CriticalSection
    // allows that on the same thread. A scan that found nothing still counts as one.
    return entries ? *entries : rescan();
}

std::optional<InternalPlugin::PresetLibrary::Entry> InternalPlugin::PresetLibrary::find (const juce::String& name)
{
    // A name is only ever compared with those of files that were found, so it cannot lead anywhere else.
    const auto all = rescan();
    const auto entry = std::ranges::find (all, name, &Entry::name);
    return entry != all.end() ? std::optional (*entry) : std::nullopt;
}

juce::StringArray InternalPlugin::PresetLibrary::listNames()
{
    juce::StringArray names;

    for (const auto& entry : rescan())
        names.add (entry.name);

    const juce::ScopedLock guard (lock);
    return listedNames = names;
}

juce::String InternalPlugin::PresetLibrary::getListedName (int index)
{
    const juce::ScopedLock guard (lock);
    // Indexes refer to the last listNames(), not to later scans. One outside the list gives an
    // empty string.
    return (listedNames.isEmpty() ? listNames() : listedNames)[index];
}

juce::File InternalPlugin::PresetLibrary::getFileToWrite (const juce::String& name, const juce::String& pack) const
{
    // The path lies in the user's presets even for a pack found machine-wide, so writing there
    // leaves the machine-wide file alone and the new copy wins the next scan.
    return folders::presets()
        .getChildFile (makeSafeFileName (owner.getName()))
        .getChildFile (makeSafeFileName (pack, userPackName))
        .getChildFile (makeSafeFileName (name) + PresetFile::extension);
}

juce::ValueTree InternalPlugin::PresetLibrary::readRecord (const Entry& entry) const
{
    auto record = loadPresetXml (entry.file);

    if (record.isValid())
        record.setProperty (stateKeys::name, entry.name, nullptr)
            .setProperty (stateKeys::presetName, entry.name, nullptr)
            .setProperty (stateKeys::productName, owner.getName(), nullptr)
            .setProperty (stateKeys::pack, entry.pack, nullptr)
            .removeProperty (stateKeys::state, nullptr);

    return record;
}

void InternalPlugin::PresetLibrary::startSearcher()
{
    const juce::ScopedLock guard (threadsLock);
    // The destructor waits for the old thread, so two searchers never run side by side.
    searcher.reset();

    if (! isStopped)
        searcher = std::make_unique<PresetSearcher> (owner);
}

void InternalPlugin::PresetLibrary::startScanner (ScanMode mode)
{
    const juce::ScopedLock guard (threadsLock);
    scanner.reset();

    if (! isStopped)
        scanner = std::make_unique<Preset_Scanner> (owner, mode);
}

bool InternalPlugin::PresetLibrary::isScanning() const
{
    const juce::ScopedLock guard (threadsLock);
    return (scanner != nullptr && scanner->isThreadRunning()) || (searcher != nullptr && searcher->isThreadRunning());
}

void InternalPlugin::PresetLibrary::stopThreads()
{
    // Neither thread may call a method that takes this lock: it would wait for the caller that is
    // waiting for it.
    const juce::ScopedLock guard (threadsLock);
    isStopped = true;
    searcher.reset();
    scanner.reset();
}

} // namespace spinroll
