#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

namespace spinroll
{
/** The property of a slot's scene that holds its plug-in's identifier string. */
inline const juce::Identifier pluginNameKey { "pluginName" };

/** True for one of the product's own effects. */
bool isNative (const juce::PluginDescription& description);

/** Whether a saved identifier string names the plug-in. An internal effect is known by its type id, because it may
    describe itself by another name than the one that it is listed under. */
bool identifies (const juce::String& identifier, const juce::PluginDescription& description);

/** The plug-in that a saved identifier string names. An internal effect need not be in the list. */
std::optional<juce::PluginDescription> findSavedPlugin (const juce::KnownPluginList& list,
                                                        const juce::String& identifier);
} // namespace spinroll
