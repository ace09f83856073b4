#pragma once

#include "online/API_Adaptor.h"
#include "support/DeferredListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>
#include <unordered_map>

namespace spinroll
{
class AudioScanner;

/** The local library: an index of samples, tracks, presets and packs, kept in the user's "Library" folder.

    An audio item has "name", "path" and "length" (seconds), and whatever the store or a sample player has added. A
    preset item is the preset's meta record. Items are handed out as copies, so any thread but the audio thread may
    call these functions, except where they say otherwise. A change message follows every change.
*/
class LibraryManager : public juce::ChangeBroadcaster,
                       private juce::ChangeListener
{
public:
    enum class Section
    {
        samples,
        tracks,
        presets,
        packs
    };

    /** A menu item's id is this plus the number that getAssetNumber() takes. */
    static constexpr int menuIdBase = 100000;

    /** Audio of this length or more is a track. */
    static constexpr double shortestTrackSeconds = 60.0;

    /** Reads the library's files; the destructor writes them. */
    LibraryManager();
    ~LibraryManager() override;

    /** The library's own client, for downloads and purchases that belong to no single processor. */
    API_Adaptor& getApi() noexcept { return api; }

    /** Downloads a web link; audio joins the library when it arrives. */
    void downloadFile (const juce::URL& link);

    // Look-ups

    /** The item whose "path", or else whose "audioFile", is this path; invalid when there is none. */
    juce::ValueTree getItemWithPath (const juce::String& path) const;

    /** The audio item of a menu: the samples count from 1 and the tracks follow on. Invalid when there is none. */
    juce::ValueTree getAssetNumber (int number) const;

    /** The items whose name, title, pack, tags or path contain every word of the text, ignoring case. */
    juce::Array<juce::ValueTree> search (Section section, const juce::String& text, int maxResults = 1000) const;
    int getNumItems (Section section) const;

    /** The packs that the presets of one kind of processor are in, sorted. */
    juce::StringArray getPresetPacks (const juce::String& productName) const;

    juce::PopupMenu getSamplesMenu();
    juce::PopupMenu getTracksMenu();

    // Changes

    /** Copies the properties into the item with this path. False when there is no such item. */
    bool updateItemWithPath (const juce::String& path, const juce::ValueTree& properties);

    /** Adds or updates the record of a clip, which is known by its store "id" or by its file. */
    void addAsset (const juce::ValueTree& record);

    /** Adds or updates the record of a preset, which is known by "product_name", "preset_name" and "pack". A record
        without the two names is ignored. The preset's "state" is not kept. */
    void addPreset (const juce::ValueTree& meta);

    // Scanning

    /** Message thread. Opens the "Scan for Audio" window. */
    void selectLibraryPaths();

    /** Adds the folder to the library's folders if it is new, and scans it in the background. */
    void scanDirectory (const juce::File& folder);

    /** Forgets the folder and the items in it that no other folder covers. No file is touched. */
    void removeDirectory (const juce::File& folder);
    juce::Array<juce::File> getDirectories() const;
    bool isScanning() const;

    /** Writes the library's files if anything has changed. False when one could not be written. */
    bool save();

private:
    static constexpr size_t numSections = 4;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void addAudioFile (const juce::File& file, double seconds);
    void readFiles();
    static juce::ValueTree readIndex (const juce::File& file);
    void indexPaths();
    void indexPathsOf (const juce::ValueTree& item);
    void addPack (const juce::String& productName, const juce::String& pack);
    juce::PopupMenu buildMenu (Section section, int firstNumber) const;
    juce::ValueTree findItemWithId (const juce::var& id) const;
    juce::ValueTree findItemWithPath (const juce::String& path) const;
    juce::ValueTree treeOf (Section section) const { return sections[static_cast<size_t> (section)]; }
    juce::ValueTree appendItem (Section section);
    void markChanged();

    const juce::File folderOfLibrary;

    juce::CriticalSection saveLock;
    juce::CriticalSection lock;
    std::array<juce::ValueTree, numSections> sections;
    std::unordered_map<juce::String, juce::ValueTree> itemsByPath;
    juce::Array<juce::File> directories;
    bool hasUnsavedChanges = false;

    /** Keeps the numbers of an open menu valid while the scanner adds samples. */
    std::optional<int> samplesBeforeTracksMenu;

    API_Adaptor api;
    juce::uint64 lastResponseSeen = 0;
    std::unique_ptr<AudioScanner> scanner;
    DeferredListener apiListener { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryManager)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryManager)
};
} // namespace spinroll
