/*
 * Maps a web link to its place on disk without downloading anything. Preset links are resolved
 * from their parameters and other links from their path, and getFileInside() ties both to their
 * base folder. A preview can then be exchanged for a full clip next to it.
 */
#include "online/DownloadLinks.h"

#include "online/ServiceEndpoints.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
constexpr auto previewEnding = "_p.mp3";

// The store serves the media of one account from two folders; on disk they are one.
constexpr auto aliasedStoreFolder = "/5462/";
constexpr auto localStoreFolder = "/1/";

bool isWebLink (const juce::URL& link)
{
    const auto text = link.toString (false);
    return (text.startsWithIgnoreCase ("http://") || text.startsWithIgnoreCase ("https://"))
           && link.getDomain().isNotEmpty();
}

juce::String getParameter (const juce::URL& link, const juce::String& name)
{
    // For a missing name indexOf() gives -1, and a StringArray returns an empty string for an
    // index out of range.
    return link.getParameterValues()[link.getParameterNames().indexOf (name)];
}

juce::File getPresetFile (const juce::URL& link)
{
    const auto productFolder = getFileInside (folders::presets(), getParameter (link, "product_name"));
    const auto presetName = getParameter (link, "preset_name");

    if (productFolder == juce::File() || presetName.isEmpty())
        return {};

    return getFileInside (productFolder, presetName + ".fx");
}

juce::File findFullClip (const juce::File& preview)
{
    // From "kick_p.mp3" this leaves "kick", which is then tried with each audio extension in the
    // order of the list. Without a match the preview itself is returned.
    const auto baseName = preview.getFileName().dropLastCharacters (juce::String (previewEnding).length());

    for (const auto* extension : audioFileExtensions)
        if (const auto clip = preview.getSiblingFile (baseName + extension); clip.existsAsFile())
            return clip;

    return preview;
}
} // namespace

juce::File getLocalFileForDownload (const juce::URL& link, bool preferFullClip)
{
    if (! isWebLink (link))
        return {};

    if (service::isEndpoint (link, Endpoint::downloadPreset))
        return getPresetFile (link);

    const auto path = juce::URL::removeEscapeChars (cleanFilePath (link.getSubPath (false)));
    // A path such as "media/5462/a.wav" becomes "media/1/a.wav". Escapes are decoded before this
    // point, so that getFileInside() judges the path that will really be used.
    const auto file = getFileInside (folders::downloads(), path.replace (aliasedStoreFolder, localStoreFolder));

    return preferFullClip && file.getFileName().endsWith (previewEnding) ? findFullClip (file) : file;
}
} // namespace spinroll
