/*
 * Does the slow preset work on two threads that start in their constructors and are waited for in
 * their destructors. The searcher passes the record of each preset on disk to its owner; the
 * scanner carries out one mode, which downloads presets or uploads them. Both leave finding and
 * placing files to the owner's preset library, and check between presets whether they should end.
 */
#include "core/PresetThreads.h"

#include "core/PresetFile.h"
#include "core/StateKeys.h"
#include "online/LibraryManager.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{

InternalPlugin::PresetSearcher::PresetSearcher (InternalPlugin& processor)
    : Thread ("Preset Searching"), owner (processor)
{
    startThread();
}

InternalPlugin::PresetSearcher::~PresetSearcher()
{
    // Waits without limit, because after a timeout JUCE would kill the thread, perhaps while it
    // holds the library's lock.
    stopThread (-1);
}

void InternalPlugin::PresetSearcher::run()
{
    for (const auto& entry : owner.presets->rescan())
        if (! threadShouldExit())
            owner.updateLibraryMeta (owner.presets->readRecord (entry));

    owner.sendChangeMessageSoon();
}

//==============================================================================
InternalPlugin::Preset_Scanner::Preset_Scanner (InternalPlugin& processor, ScanMode scanMode)
    : Thread ("QM Content RESCANNER"), owner (processor), mode (scanMode)
{
    startThread();
}

InternalPlugin::Preset_Scanner::~Preset_Scanner()
{
    signalThreadShouldExit();

    // Cancelling is repeated every 20 ms because the thread may have checked the exit flag just
    // before it was raised and begin a request after the first cancelAll().
    do
        client.cancelAll();
    while (! waitForThreadToExit (20));
}

void InternalPlugin::Preset_Scanner::run()
{
    if (! service::isConfigured())
        return;

    switch (mode)
    {
        case ScanMode::refreshCurrent: refreshCurrent(); break;
        case ScanMode::refreshAll: refreshAll(); break;
        case ScanMode::downloadPackPresets: downloadPackPresets(); break;
        case ScanMode::exportCurrent: exportCurrent(); break;
        case ScanMode::exportAllPacks: exportAllPacks(); break;
    }

    owner.refreshPresetsTree();
    owner.sendChangeMessageSoon();
}

void InternalPlugin::Preset_Scanner::refreshCurrent()
{
    // For a preset of the user pack refresh() returns false, so it is neither fetched nor loaded
    // again.
    if (const auto entry = owner.presets->find (owner.getCurrentPresetName()); entry && refresh (*entry))
        owner.loadPreset (entry->name, true);
}

void InternalPlugin::Preset_Scanner::refreshAll()
{
    for (const auto& entry : owner.presets->rescan())
        refresh (entry);
}

void InternalPlugin::Preset_Scanner::downloadPackPresets()
{
    for (const auto& pack : owner.getPresetPacks())
    {
        if (pack == userPackName || threadShouldExit())
            continue;

        // Only names without a file are fetched. find() scans the folders afresh for each record,
        // so a preset that arrived under its name a moment ago already counts.
        for (const auto& record : client.getPackPresets (owner.getName(), pack, true).getChildWithName ("results"))
            if (const auto name = record[stateKeys::presetName].toString();
                name.isNotEmpty() && ! owner.presets->find (name))
                fetch (name, owner.presets->getFileToWrite (name, pack));
    }
}

void InternalPlugin::Preset_Scanner::exportCurrent()
{
    if (! owner.shared->isUserAdmin())
        return;

    owner.uploadAssets (true);

    // Saved first, because upload() sends the file on disk and not the live state.
    if (owner.saveCurrentPreset())
        if (const auto entry = owner.presets->find (owner.getCurrentPresetName()))
            upload (*entry);
}

void InternalPlugin::Preset_Scanner::exportAllPacks()
{
    // Loose files in the user's folder have an empty pack and stay out, as does the user pack.
    if (owner.shared->isUserAdmin())
        for (const auto& entry : owner.presets->rescan())
            if (entry.pack.isNotEmpty() && entry.pack != userPackName)
                upload (entry);
}

// An entry without a pack is replaced where it lies; one with a pack is written to the user's
// folder for that pack, even if it was found machine-wide.
bool InternalPlugin::Preset_Scanner::refresh (const Entry& entry)
{
    // The user's own work is never replaced by a store preset that happens to have its name.
    return entry.pack != userPackName
           && fetch (entry.name,
                     entry.pack.isEmpty() ? entry.file : owner.presets->getFileToWrite (entry.name, entry.pack));
}

bool InternalPlugin::Preset_Scanner::fetch (const juce::String& name, const juce::File& destination)
{
    const auto download =
        threadShouldExit() ? juce::File() : client.downloadNow (service::getPresetLink (owner.getName(), name));
    const auto preset = PresetFile::read (download);
    // The download is read in full before the destination is touched, so a damaged one leaves the
    // existing preset as it was. If the download is already the destination, it is neither
    // rewritten nor deleted.
    const auto isInPlace = preset && (download == destination || preset->write (destination));

    if (download != destination)
        download.deleteFile();

    if (isInPlace)
        owner.addPreset (destination);

    return isInPlace;
}

void InternalPlugin::Preset_Scanner::upload (const Entry& entry)
{
    // The record carries no state, so the file goes with it. When the thread is to end, the upload
    // is skipped without a message.
    if (! threadShouldExit() && ! client.uploadPreset (owner.presets->readRecord (entry), entry.file, true).isValid())
        displayMessageWindow ("Could not upload " + entry.name);
}

} // namespace spinroll
