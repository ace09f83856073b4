/*
 * Keeps the user's index of samples, tracks, presets and packs in memory, in one tree per section,
 * and stores each tree in a file of its own. Finished downloads and added folders go to the
 * scanner, whose thread reports audio files back through addAudioFile() and saves at the end. One
 * lock guards the trees, the path index and the folder list, and lookups hand out copies. The lock
 * must not be held while calling save() or while starting or stopping the scanner, as these can
 * wait for a thread that needs it.
 */
#include "online/LibraryManager.h"

#include "online/AudioScanner.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"
#include "support/TreeTools.h"

#include <map>

namespace spinroll
{
namespace
{
namespace key
{
const juce::Identifier id { "id" };
const juce::Identifier name { "name" };
const juce::Identifier title { "title" };
const juce::Identifier tags { "tags" };
const juce::Identifier path { "path" };
const juce::Identifier audioFile { "audioFile" };
const juce::Identifier length { "length" };
const juce::Identifier pack { "pack" };
const juce::Identifier productName { "product_name" };
const juce::Identifier presetName { "preset_name" };
const juce::Identifier state { "state" };
} // namespace key

/** A section's name is its file's and its tree's. In the order of LibraryManager::Section. */
struct SectionNames
{
    const char* section;
    const char* item;
};

// Indexed by the section's number, so the order here must follow the enum. The section names are
// also file names and tree types: an index stored under another name is no longer found.
constexpr std::array sectionNames { SectionNames { "Samples", "sample" }, SectionNames { "Tracks", "track" },
                                    SectionNames { "Presets", "preset" }, SectionNames { "Packs", "pack" } };

constexpr auto settingsName = "Settings";
constexpr auto folderType = "folder";
constexpr auto userPack = "User";

constexpr std::array audioSections { LibraryManager::Section::samples, LibraryManager::Section::tracks };

LibraryManager::Section getSectionFor (double seconds)
{
    // A sound of exactly the shortest track length counts as a track.
    return seconds < LibraryManager::shortestTrackSeconds ? LibraryManager::Section::samples
                                                          : LibraryManager::Section::tracks;
}

/** A preset's state is large, and has its home in the preset's file. */
void mergeRecord (const juce::ValueTree& source, juce::ValueTree& item)
{
    mergeProperties (item, source);
    item.removeProperty (key::state, nullptr);
}

juce::String getFirstText (const juce::ValueTree& item, std::initializer_list<juce::Identifier> keys)
{
    for (const auto& candidate : keys)
        if (const auto text = item[candidate].toString(); text.isNotEmpty())
            return text;

    return {};
}

/** An empty file for an item that is only in the store. */
juce::File getFileOf (const juce::ValueTree& item)
{
    // "path" wins over "audioFile". Only the first text that isn't empty is considered, so a
    // relative "path" gives an empty file even if "audioFile" is absolute.
    const auto path = getFirstText (item, { key::path, key::audioFile });
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::String getDisplayName (const juce::ValueTree& item)
{
    const auto name = getFirstText (item, { key::name, key::title });
    return name.isNotEmpty() ? name : getFileOf (item).getFileNameWithoutExtension();
}

bool containsAllWords (const juce::ValueTree& item, const juce::StringArray& words)
{
    juce::String text;

    // The space after each field keeps a word from matching across the end of one field and the
    // start of the next.
    for (const auto& searched : { key::name, key::title, key::presetName, key::pack, key::tags, key::path })
        text << item[searched].toString() << ' ';

    // Words may be found in different fields and in any order. Without words the result is true,
    // so an empty search matches every item.
    return std::all_of (words.begin(), words.end(), [&] (const auto& word) { return text.containsIgnoreCase (word); });
}

// Compares numbers inside names by value, so "Loop 2" comes before "Loop 10".
struct NaturalOrder
{
    bool operator() (const juce::String& a, const juce::String& b) const { return a.compareNatural (b) < 0; }
};
} // namespace

LibraryManager::LibraryManager() : folderOfLibrary (folders::library())
{
    // Runs before the scanner exists and before the client is listened to, so it needs no lock.
    readFiles();

    // These run on the scanner's thread. The first spares known files from being opened again, and
    // the last saves once per run rather than once per file.
    scanner = std::make_unique<AudioScanner> (AudioScanner::Callbacks {
        [this] (const juce::File& file) { return getItemWithPath (file.getFullPathName()).isValid(); },
        [this] (const juce::File& file, double seconds) { addAudioFile (file, seconds); },
        [this]
        {
            save();
            sendChangeMessage();
        } });

    apiListener.listenTo ({ &api });
}

LibraryManager::~LibraryManager()
{
    // The order matters: first no more downloads arrive, then the scanner's thread ends while the
    // members that its callbacks use still exist, and only then are the last changes written.
    api.stop();
    scanner.reset();
    save();
}

juce::ValueTree LibraryManager::readIndex (const juce::File& file)
{
    // An index is accepted only if its tree type equals its file name.
    const auto type = file.getFileName();

    if (const auto stored = readTreeFromFile (file); stored.hasType (type))
        return stored;

    // A damaged index is kept for the user rather than replaced by an empty one at the next save.
    keepDamagedFileAside (file);
    return juce::ValueTree (type);
}

void LibraryManager::readFiles()
{
    for (size_t i = 0; i < numSections; ++i)
    {
        const auto* name = sectionNames[i].section;
        sections[i] = readIndex (folderOfLibrary.getChildFile (name));
    }

    // Stored folders without an absolute path are dropped, and duplicates are merged.
    for (const auto& folder : readIndex (folderOfLibrary.getChildFile (settingsName)))
        if (const auto file = getFileOf (folder); file != juce::File())
            directories.addIfNotAlreadyThere (file);

    indexPaths();
}

bool LibraryManager::save()
{
    // Held to the end, so that two threads never write the same files at once. It is taken before
    // lock, and a caller that already held lock could deadlock with another save.
    const juce::ScopedLock saveScope (saveLock);
    std::vector<juce::ValueTree> trees { juce::ValueTree (settingsName) };

    {
        const juce::ScopedLock scope (lock);

        // The flag is cleared together with taking the copies. A change made during the writing
        // sets it again and so reaches the next save.
        if (! std::exchange (hasUnsavedChanges, false))
            return true;

        for (const auto& folder : directories)
            trees.front().appendChild ({ folderType, { { key::path, folder.getFullPathName() } } }, nullptr);

        // Copies let the slow writing below go on without blocking the library.
        for (const auto& section : sections)
            trees.push_back (section.createCopy());
    }

    auto allWritten = true;

    // &= does not short-circuit, so one failed file doesn't keep the others from being written.
    for (const auto& tree : trees)
        allWritten &= writeTreeToFile (tree, folderOfLibrary.getChildFile (tree.getType().toString()));

    const juce::ScopedLock scope (lock);
    // A failure marks the library as changed again, so that the next save retries. |= keeps a mark
    // that was set in the meantime.
    hasUnsavedChanges |= ! allWritten;
    return allWritten;
}

void LibraryManager::downloadFile (const juce::URL& link)
{
    api.download (link);
}

void LibraryManager::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Downloads of every kind are passed on; the scanner itself ignores files without an audio
    // extension and those already known.
    for (const auto& response : api.getResponsesSince (lastResponseSeen))
        if (response.isDownload())
            scanner->scan (response.getDownloadedFile());

    api.removeOldResponses();
}

void LibraryManager::indexPaths()
{
    // The index holds references to the same nodes as the section trees. Entries of removed items
    // would keep those alive and findable, which is why a removal needs a full rebuild.
    itemsByPath.clear();

    for (const auto section : audioSections)
        for (const auto& item : treeOf (section))
            indexPathsOf (item);
}

void LibraryManager::indexPathsOf (const juce::ValueTree& item)
{
    if (const auto path = item[key::path].toString(); path.isNotEmpty())
        itemsByPath.insert_or_assign (path, item);

    // An item's "audioFile" never displaces an entry that is already there, whereas "path" above
    // always takes the place.
    if (const auto path = item[key::audioFile].toString(); path.isNotEmpty())
        itemsByPath.try_emplace (path, item);
}

juce::ValueTree LibraryManager::findItemWithPath (const juce::String& path) const
{
    const auto found = itemsByPath.find (path);
    return found != itemsByPath.end() ? found->second : juce::ValueTree();
}

juce::ValueTree LibraryManager::findItemWithId (const juce::var& id) const
{
    for (const auto section : audioSections)
        if (const auto item = treeOf (section).getChildWithProperty (key::id, id); item.isValid())
            return item;

    return {};
}

// Returns a copy because the live item may be changed by another thread once the lock is released.
// The copy of an invalid tree is invalid.
juce::ValueTree LibraryManager::getItemWithPath (const juce::String& path) const
{
    const juce::ScopedLock scope (lock);
    return findItemWithPath (path).createCopy();
}

// Numbers start at 1 and run through the samples, then the tracks. With 3 samples, 3 is the last
// sample and 4 the first track. If the tracks menu was built with those 3 and two samples have
// been added since, 4 still means the first track.
juce::ValueTree LibraryManager::getAssetNumber (int number) const
{
    const juce::ScopedLock scope (lock);
    const auto numSamples = samplesBeforeTracksMenu.value_or (getNumItems (Section::samples));

    // Zero and negative numbers become index -1, for which getChild() returns an invalid tree, as
    // it does past the end.
    if (number <= numSamples)
        return treeOf (Section::samples).getChild (std::max (number, 0) - 1).createCopy();

    return treeOf (Section::tracks).getChild (number - numSamples - 1).createCopy();
}

juce::Array<juce::ValueTree> LibraryManager::search (Section section, const juce::String& text, int maxResults) const
{
    const auto words = juce::StringArray::fromTokens (text, false);
    juce::Array<juce::ValueTree> results;

    const juce::ScopedLock scope (lock);

    for (const auto& item : treeOf (section))
        if (results.size() < maxResults && containsAllWords (item, words))
            results.add (item.createCopy());

    return results;
}

int LibraryManager::getNumItems (Section section) const
{
    const juce::ScopedLock scope (lock);
    return treeOf (section).getNumChildren();
}

juce::StringArray LibraryManager::getPresetPacks (const juce::String& productName) const
{
    const juce::ScopedLock scope (lock);
    juce::StringArray names;

    for (const auto& pack : treeOf (Section::packs))
        if (pack[key::productName] == productName)
            names.add (pack[key::name]);

    names.sortNatural();
    return names;
}

juce::PopupMenu LibraryManager::getSamplesMenu()
{
    const juce::ScopedLock scope (lock);
    // Drops the count remembered for a tracks menu, so getAssetNumber() goes by the current number
    // of samples.
    samplesBeforeTracksMenu.reset();
    return buildMenu (Section::samples, 1);
}

juce::PopupMenu LibraryManager::getTracksMenu()
{
    const juce::ScopedLock scope (lock);
    // Fixes the number at which the tracks begin, so that samples added by a scan while the menu
    // is open don't shift the user's choice.
    samplesBeforeTracksMenu = getNumItems (Section::samples);
    return buildMenu (Section::tracks, *samplesBeforeTracksMenu + 1);
}

juce::PopupMenu LibraryManager::buildMenu (Section section, int firstNumber) const
{
    // A multimap, because several items in a group may have the same display name.
    std::map<juce::String, std::multimap<juce::String, int, NaturalOrder>, NaturalOrder> groups;
    auto itemId = menuIdBase + firstNumber;

    for (const auto& item : treeOf (section))
    {
        const auto file = getFileOf (item);
        const auto group = file != juce::File() ? file.getParentDirectory().getFileName() : item[key::pack].toString();
        // Ids are given in the order of the tree, not of the sorted menu, so that an id less
        // menuIdBase is the number that getAssetNumber() expects.
        groups[group].emplace (getDisplayName (item), itemId++);
    }

    juce::PopupMenu menu;

    for (const auto& [group, items] : groups)
    {
        // A single group, or items without a folder and pack, go straight into the main menu.
        const auto hasSubMenu = groups.size() > 1 && group.isNotEmpty();
        juce::PopupMenu subMenu;

        for (const auto& [name, id] : items)
            (hasSubMenu ? subMenu : menu).addItem (id, name);

        if (hasSubMenu)
            menu.addSubMenu (group, subMenu);
    }

    return menu;
}

juce::ValueTree LibraryManager::appendItem (Section section)
{
    juce::ValueTree item (sectionNames[static_cast<size_t> (section)].item);
    treeOf (section).appendChild (item, nullptr);
    return item;
}

// Callers hold the lock, which also guards the flag.
void LibraryManager::markChanged()
{
    hasUnsavedChanges = true;
    sendChangeMessage();
}

bool LibraryManager::updateItemWithPath (const juce::String& path, const juce::ValueTree& properties)
{
    const juce::ScopedLock scope (lock);
    auto item = findItemWithPath (path);

    if (! item.isValid())
        return false;

    mergeRecord (properties, item);
    // The merge may have brought a new path, which has to be findable at once.
    indexPathsOf (item);
    markChanged();
    return true;
}

void LibraryManager::addAudioFile (const juce::File& file, double seconds)
{
    addAsset ({ "audio",
                { { key::name, file.getFileNameWithoutExtension() },
                  { key::path, file.getFullPathName() },
                  { key::length, seconds } } });
}

void LibraryManager::addAsset (const juce::ValueTree& record)
{
    const auto hasId = static_cast<int> (record[key::id]) > 0;
    const auto file = getFileOf (record);

    // A record with neither an id nor a file could not be recognised again later.
    if (! hasId && file == juce::File())
        return;

    const juce::ScopedLock scope (lock);
    // The path is tried before the id. A record without a file searches for an empty path, which
    // is never indexed. When a store item is later recorded with a file, its id finds the existing
    // entry and no second one is made.
    auto item = findItemWithPath (file.getFullPathName());

    if (! item.isValid() && hasId)
        item = findItemWithId (record[key::id]);

    if (! item.isValid())
        item = appendItem (getSectionFor (record[key::length]));

    mergeRecord (record, item);
    indexPathsOf (item);
    markChanged();
}

void LibraryManager::addPreset (const juce::ValueTree& meta)
{
    const auto productName = meta[key::productName].toString();
    const auto presetName = meta[key::presetName].toString();
    // The default applies only when the property is missing. An empty pack stays empty, and
    // addPack() then adds nothing.
    const auto pack = meta.getProperty (key::pack, userPack).toString();

    if (productName.isEmpty() || presetName.isEmpty())
        return;

    const juce::ScopedLock scope (lock);
    juce::ValueTree item;

    for (const auto& known : treeOf (Section::presets))
        if (known[key::productName] == productName && known[key::presetName] == presetName && known[key::pack] == pack)
            item = known;

    if (! item.isValid())
        item = appendItem (Section::presets);

    mergeRecord (meta, item);
    // Written explicitly because meta may lack a pack, and the next call could then not match this
    // item by its three names.
    item.setProperty (key::pack, pack, nullptr);
    addPack (productName, pack);
    markChanged();
}

void LibraryManager::addPack (const juce::String& productName, const juce::String& pack)
{
    // getPresetPacks() takes the lock again, which is fine on the same thread because a
    // CriticalSection is re-entrant.
    if (pack.isNotEmpty() && ! getPresetPacks (productName).contains (pack))
        appendItem (Section::packs)
            .setProperty (key::name, pack, nullptr)
            .setProperty (key::productName, productName, nullptr);
}

void LibraryManager::scanDirectory (const juce::File& folder)
{
    if (! folder.isDirectory())
        return;

    {
        const juce::ScopedLock scope (lock);
        directories.addIfNotAlreadyThere (folder);
        markChanged();
    }

    // Called without the lock: scan() may wait for a thread that is just finishing, and that
    // thread needs the lock in save().
    scanner->scan (folder);
}

void LibraryManager::removeDirectory (const juce::File& folder)
{
    // Stopping comes first, so that no file of the folder is added again after its removal, and
    // without the lock, which the scanner's callbacks may be waiting for.
    const auto unfinished = scanner->stop();

    {
        const juce::ScopedLock scope (lock);
        directories.removeAllInstancesOf (folder);

        // With both /Music and /Music/Drums listed, removing either one keeps the files in Drums,
        // because the other still holds them. Items without a local file lie in no folder and
        // stay.
        const auto isOnlyInFolder = [&] (const juce::File& file)
        {
            const auto holdsFile = [&] (const juce::File& other) { return file.isAChildOf (other); };
            return holdsFile (folder) && std::none_of (directories.begin(), directories.end(), holdsFile);
        };

        for (const auto section : audioSections)
            for (int i = getNumItems (section); --i >= 0;)
                if (isOnlyInFolder (getFileOf (treeOf (section).getChild (i))))
                    treeOf (section).removeChild (i, nullptr);

        samplesBeforeTracksMenu.reset();
        indexPaths();
        markChanged();
    }

    // stop() gave up the jobs for other folders too, so they are queued again. An interrupted one
    // starts over, but skips the files that it had already added.
    for (const auto& job : unfinished)
        if (job != folder)
            scanner->scan (job);
}

juce::Array<juce::File> LibraryManager::getDirectories() const
{
    const juce::ScopedLock scope (lock);
    return directories;
}

bool LibraryManager::isScanning() const
{
    return scanner->isScanning();
}
} // namespace spinroll
