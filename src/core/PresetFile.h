#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

namespace spinroll
{

/** The content of an ".fx" file: what describes a preset, and the processor's state. */
struct PresetFile
{
    static constexpr const char* extension = ".fx";

    /** Empty when the file is missing or damaged. The preset's name is the file's. */
    static std::optional<PresetFile> read (const juce::File& file);

    /** A failure leaves the old file. */
    bool write (const juce::File& file) const;

    juce::ValueTree meta; ///< with the child "asset"
    juce::ValueTree state;
};

} // namespace spinroll
