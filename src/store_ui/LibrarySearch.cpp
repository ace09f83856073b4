/*
 * Merges matches from the local library, which are shown at once, with matches from the store,
 * which is asked after a pause. search() collects the local results and starts the timer, whose
 * callback sends the request; the answer returns through changeListenerCallback(), which refills
 * storeRecords and collects again. load() opens a local item directly. Anything else is resolved
 * to a local file, which is downloaded if it does not exist yet and loaded when the matching
 * answer arrives.
 */
#include "store_ui/LibrarySearch.h"

#include "core/PresetFile.h"
#include "core/StateKeys.h"
#include "online/DownloadLinks.h"
#include "ui/widgets/DisplayWindow.h"

namespace spinroll
{
namespace
{
/** The store is asked once the typing pauses. */
constexpr int typingPauseMs = 300;

// The order of the keys is their priority, and empty text counts as absent: with "name" empty and
// "title" set to "Kick", asking for name and title gives "Kick".
juce::String firstTextOf (const juce::ValueTree& record, std::initializer_list<const char*> keys)
{
    for (const auto* key : keys)
        if (const auto text = record[key].toString(); text.isNotEmpty())
            return text;

    return {};
}

juce::File localAudioOf (const juce::ValueTree& record)
{
    const auto path = firstTextOf (record, { "path", "audioFile" });
    // The path is tested as text first, since juce::File expects an absolute one. An empty File
    // means that there is no local audio.
    return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile() ? juce::File (path) : juce::File();
}

juce::String lengthText (double seconds)
{
    // Short clips keep one decimal, such as "0.4 s"; a length of zero or less, which includes a
    // missing one, gives no text.
    if (seconds < LibraryManager::shortestTrackSeconds)
        return seconds > 0.0 ? juce::String (seconds, 1) + " s" : juce::String();

    // The cap keeps the conversion to int in range. On this path 125.7 seconds become 125 and are
    // shown as "2:05".
    const auto whole = (int) std::min (seconds, 1.0e6);
    return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}
} // namespace

LibrarySearch::LibrarySearch (InternalPlugin& target) : processor (target), library (target.shared->getLibrary())
{
    library.addChangeListener (this);
    client.addChangeListener (this);
    processor.searchForPresets();
}

LibrarySearch::~LibrarySearch()
{
    // Only the library needs this: it lives on elsewhere, while client is a member and goes with
    // this object.
    library.removeChangeListener (this);
}

void LibrarySearch::search (Section newSection, const juce::String& newText)
{
    section = newSection;
    text = newText.trim();
    // Store matches of the previous query go at once, so that they do not stand beside the new
    // local ones until an answer arrives.
    storeRecords = {};
    collectResults();

    // Starting a running timer begins its interval again, so each further call within 300 ms
    // postpones the request.
    if (service::isConfigured())
        startTimer (typingPauseMs);
}

void LibrarySearch::timerCallback()
{
    // A juce::Timer repeats until it is stopped; this makes it one request per pause. The tracks
    // section sends none.
    stopTimer();

    if (section == Section::presets)
        client.searchPresets (processor.getName(), text);
    else if (section == Section::samples)
        client.searchClips (text);
}

LibrarySearch::Result LibrarySearch::describe (const juce::ValueTree& record, bool isLocal) const
{
    if (section == Section::presets)
        return { record[stateKeys::presetName], record[stateKeys::pack], record, isLocal };

    return { firstTextOf (record, { "name", "title" }), lengthText (record["length"]), record, isLocal };
}

void LibrarySearch::collectResults()
{
    results.clear();

    // The library also remembers presets whose files have gone.
    const auto presetNames = section == Section::presets ? processor.getPresetsList() : juce::StringArray();

    const auto isUsable = [&] (const juce::ValueTree& record)
    {
        return section != Section::presets
               || (record[stateKeys::productName] == processor.getName()
                   && presetNames.contains (record[stateKeys::presetName].toString()));
    };

    // In the presets section a name appears once, and the local record wins because it is added
    // first. In the other sections local files that share a name all stay, while a store record is
    // dropped if its name is already listed.
    const auto add = [this] (const Result& result)
    {
        const auto isSameItem = [&] (const Result& other)
        { return other.name == result.name && (section == Section::presets || ! result.isLocal); };

        if (result.name.isNotEmpty() && std::ranges::none_of (results, isSameItem))
            results.push_back (result);
    };

    for (const auto& record : library.search (section, text))
        if (isUsable (record))
            add (describe (record, true));

    // Natural order puts "Kick 2" before "Kick 10". Sorting before the store's records are
    // appended keeps those below the local ones, in the order in which the store gave them.
    std::ranges::stable_sort (results,
                              [] (const auto& a, const auto& b) { return a.name.compareNatural (b.name) < 0; });

    for (const auto& record : storeRecords)
        add (describe (record, false));

    sendChangeMessage();
}

void LibrarySearch::load (const Result& result)
{
    const auto isPreset = section == Section::presets;

    if (isPreset && result.isLocal)
        return processor.loadPreset (result.name, true);

    // Only the library's own paths are opened; the store gives links.
    if (const auto file = localAudioOf (result.record); result.isLocal && file != juce::File())
        return processor.loadAudio (file);

    const auto link = isPreset ? service::getPresetLink (processor.getName(), result.name)
                               : juce::URL (firstTextOf (result.record, { "download_link", "preview_link" }));
    const auto file = getLocalFileForDownload (link);

    if (file == juce::File())
        return displayMessageWindow ("\"" + result.name + "\" cannot be found");

    if (file.existsAsFile())
        return loadFile (file, result.record);

    // There is one pending pick: another download started by load() overwrites it, and the earlier
    // file is then no longer loaded when it arrives.
    awaitedFile = file;
    awaitedRecord = result.record;
    client.download (link);
}

void LibrarySearch::loadFile (const juce::File& file, const juce::ValueTree& record)
{
    // The file's extension decides here, not the section, which may have changed during a
    // download. A preset is added before it is loaded, because it is loaded by name.
    if (file.hasFileExtension (PresetFile::extension))
    {
        processor.addPreset (file);
        processor.loadPreset (file.getFileNameWithoutExtension(), true);
    }
    else
    {
        library.addAsset (record);
        processor.loadAudio (file);
    }
}

void LibrarySearch::takeAnswer (const API_Adaptor::Response& answer)
{
    // The exchange empties awaitedFile, so one download is loaded once. Search answers count only
    // if they come from the current section's endpoint: a preset answer that arrives after a
    // switch to samples is ignored.
    if (answer.isDownload() && answer.getDownloadedFile() == awaitedFile)
        loadFile (std::exchange (awaitedFile, {}), awaitedRecord);
    else if (section != Section::tracks
             && answer.isFrom (section == Section::presets ? Endpoint::searchPresets : Endpoint::searchClips))
        storeRecords = answer.tree.getChildWithName ("results");
}

void LibrarySearch::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // The library and the client both report here. Answers are taken before the results are
    // collected, so that new store records are already among them.
    for (const auto& answer : client.getResponsesSince (lastAnswerSeen))
        takeAnswer (answer);

    collectResults();
}

} // namespace spinroll
