#pragma once

#include "core/InternalPlugin.h"

namespace spinroll
{

/** The preset files of one kind of processor, and the two threads that work through them.

    They lie in a folder named after the processor, in the user's and in the machine-wide presets, and there in a
    folder per pack. A name stands for one file: the user's own wins over any other. Any thread but the audio thread.
*/
class InternalPlugin::PresetLibrary
{
public:
    struct Entry
    {
        juce::String name;
        juce::String pack;
        juce::File file;
    };

    explicit PresetLibrary (InternalPlugin& processor);
    ~PresetLibrary();

    /** Reads the folders again. Sorted by name. */
    std::vector<Entry> rescan();

    /** What the last scan found; scans if there was none. */
    std::vector<Entry> getEntries();
    std::optional<Entry> find (const juce::String& name);

    /** Scans, and remembers the names for getListedName(). */
    juce::StringArray listNames();
    juce::String getListedName (int index);

    /** Where the user's preset of this name and pack belongs. */
    juce::File getFileToWrite (const juce::String& name, const juce::String& pack) const;

    /** What the file says of the preset, with its product, name and pack filled in. Invalid when it is damaged. */
    juce::ValueTree readRecord (const Entry& entry) const;

    void startSearcher();
    void startScanner (ScanMode mode);
    bool isScanning() const;

    /** Waits for both threads. Neither starts again. */
    void stopThreads();

private:
    InternalPlugin& owner;

    juce::CriticalSection lock;
    std::optional<std::vector<Entry>> entries;
    juce::StringArray listedNames;

    juce::CriticalSection threadsLock;
    std::unique_ptr<PresetSearcher> searcher;
    std::unique_ptr<Preset_Scanner> scanner;
    bool isStopped = false;
};

} // namespace spinroll
