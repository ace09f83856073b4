/*
 * Matches saved identifier strings to plug-ins: an internal effect by the type id at the end of
 * its string, another by JUCE's own comparison. An id of 0 means none throughout.
 */
#include "effects_host/PluginIdentity.h"

#include "core/PluginTypes.h"

namespace spinroll
{
namespace
{
/** 0 unless the identifier, which is "format-name-file-id", is an internal effect's. */
int getNativeTypeId (const juce::String& identifier)
{
    if (! identifier.startsWith (juce::String (nativeFormatName) + "-"))
        return 0;

    // The last part is read as hexadecimal, so "-1f" at the end gives 31.
    return identifier.fromLastOccurrenceOf ("-", false, false).getHexValue32();
}
} // namespace

bool isNative (const juce::PluginDescription& description)
{
    return description.category == nativeCategory;
}

bool identifies (const juce::String& identifier, const juce::PluginDescription& description)
{
    // Rules out id 0, which getNativeTypeId() returns for foreign strings and which would
    // otherwise count as a match.
    if (identifier.isEmpty() || description.uniqueId == 0)
        return false;

    return isNative (description) ? getNativeTypeId (identifier) == description.uniqueId
                                  : description.matchesIdentifierString (identifier);
}

std::optional<juce::PluginDescription> findSavedPlugin (const juce::KnownPluginList& list,
                                                        const juce::String& identifier)
{
    for (const auto& known : list.getTypes())
        if (identifies (identifier, known))
            return known;

    // Reached when no listed plug-in matches.
    juce::PluginDescription unlisted;
    unlisted.uniqueId = getNativeTypeId (identifier);
    unlisted.name = unlisted.pluginFormatName = nativeFormatName;
    unlisted.category = nativeCategory;

    return unlisted.uniqueId != 0 ? std::optional (unlisted) : std::nullopt;
}
} // namespace spinroll
