#pragma once

#include <juce_core/juce_core.h>

/** Where the product keeps its files. Asking for a folder does not create it. */
namespace spinroll::folders
{

inline constexpr const char* makerName = "Quillmont Software";
inline constexpr const char* makerShortName = "Quillmont";

juce::File machineWide();
juce::File machineWidePresets();
juce::File machineWideDownloads();
juce::File machineWideSampleBanks();

juce::File perUser();
juce::File downloads();
juce::File storeMedia();
juce::File settings();
juce::File layouts();
juce::File midiMaps();
juce::File tests();
juce::File updates();
juce::File library();
juce::File presets();
juce::File sampleBanks();

juce::File crashLog();

} // namespace spinroll::folders
