#pragma once

#include <juce_core/juce_core.h>

/** The names in a processor's state tree, in its "meta" tree and in preset files. They are stored. */
namespace spinroll::stateKeys
{

inline const juce::Identifier session { "session" };
inline const juce::Identifier inNode { "inNode" };
inline const juce::Identifier outNode { "outNode" };
inline const juce::Identifier loadedPreset { "loaded_preset" };

inline const juce::Identifier presetType { "Preset" };
inline const juce::Identifier state { "state" };
inline const juce::Identifier name { "name" };
inline const juce::Identifier presetName { "preset_name" };
inline const juce::Identifier productName { "product_name" };
inline const juce::Identifier productVersion { "product_version" };
inline const juce::Identifier pack { "pack" };
inline const juce::Identifier owned { "owned" };
inline const juce::Identifier asset { "asset" };
inline const juce::Identifier id { "id" };

} // namespace spinroll::stateKeys
