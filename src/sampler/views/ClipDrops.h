#pragma once

#include "sampler/SamplePlayer.h"

namespace spinroll
{
/** True for the description of a dragged file path or web link. */
inline bool describesClip (const juce::String& description)
{
    return juce::File::isAbsolutePath (description) || juce::URL::isProbablyAWebsiteURL (description);
}

/** Loads what such a description names into a player. */
inline void loadDescribedClip (SamplePlayer& player, const juce::String& description)
{
    if (juce::File::isAbsolutePath (description))
        player.loadAudio (juce::File (description));
    else if (juce::URL::isProbablyAWebsiteURL (description))
        player.loadLink (juce::URL (description));
}

/** Offers the clip's file to other programs once a drag has left the view by some way. Previews may not leave. */
inline void dragClipOutIfFar (SamplePlayer& player, juce::Component& view, const juce::MouseEvent& event, int pixels)
{
    if (event.getDistanceFromDragStart() <= pixels || view.getLocalBounds().contains (event.getPosition()))
        return;

    if (const auto path = player.getLoadedFilePath(); path.isNotEmpty() && player.isPresetOwned())
        juce::DragAndDropContainer::performExternalDragDropOfFiles ({ path }, false, &view);
}
} // namespace spinroll
