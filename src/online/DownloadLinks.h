#pragma once

#include <juce_core/juce_core.h>

namespace spinroll
{
/** The local file that a web link is downloaded to, whether or not it exists yet.

    A preset link maps into the user's presets and any other link into the downloads, at the link's own path. With
    preferFullClip, the link of a preview ("name_p.mp3") gives the full clip when that is already on disk.

    Returns an empty file for a link that is not http or https, or whose file would lie outside its folder.
*/
juce::File getLocalFileForDownload (const juce::URL& link, bool preferFullClip = true);
} // namespace spinroll
