#pragma once

#include "core/PresetLibrary.h"

namespace spinroll
{

/** Enters a processor's preset files in the library, and then sends the processor's change message. Starts at once. */
class InternalPlugin::PresetSearcher final : public juce::Thread
{
public:
    explicit PresetSearcher (InternalPlugin& processor);
    ~PresetSearcher() override;

private:
    void run() override;

    InternalPlugin& owner;
};

/** Fetches presets from the store or, for an administrator, sends them there. Starts at once. */
class InternalPlugin::Preset_Scanner final : public juce::Thread
{
public:
    Preset_Scanner (InternalPlugin& processor, ScanMode scanMode);
    ~Preset_Scanner() override;

private:
    using Entry = PresetLibrary::Entry;

    void run() override;
    void refreshCurrent();
    void refreshAll();
    void downloadPackPresets();
    void exportCurrent();
    void exportAllPacks();

    bool refresh (const Entry& entry);
    bool fetch (const juce::String& name, const juce::File& destination);
    void upload (const Entry& entry);

    InternalPlugin& owner;
    const ScanMode mode;
    API_Adaptor client;
};

} // namespace spinroll
