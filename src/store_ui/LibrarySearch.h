#pragma once

#include "core/InternalPlugin.h"
#include "online/LibraryManager.h"

namespace spinroll
{

/** Finds a processor's presets, or audio, in the library and in the store, and loads what is picked into it.
    It sends a change message when the results change. Message thread; the processor must outlive it.
*/
class LibrarySearch : public juce::ChangeBroadcaster,
                      private juce::ChangeListener,
                      private juce::Timer
{
public:
    using Section = LibraryManager::Section;

    struct Result
    {
        juce::String name;
        juce::String detail; ///< a preset's pack, or a clip's length
        juce::ValueTree record;
        bool isLocal = true;
    };

    explicit LibrarySearch (InternalPlugin& target);
    ~LibrarySearch() override;

    void search (Section newSection, const juce::String& newText);
    const std::vector<Result>& getResults() const noexcept { return results; }

    /** Something from the store is downloaded first. */
    void load (const Result& result);

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void collectResults();
    Result describe (const juce::ValueTree& record, bool isLocal) const;
    void takeAnswer (const API_Adaptor::Response& answer);
    void loadFile (const juce::File& file, const juce::ValueTree& record);

    InternalPlugin& processor;
    LibraryManager& library;
    API_Adaptor client;
    juce::uint64 lastAnswerSeen = 0;

    Section section = Section::presets;
    juce::String text;
    juce::ValueTree storeRecords;
    std::vector<Result> results;

    juce::File awaitedFile;
    juce::ValueTree awaitedRecord;
};

} // namespace spinroll
