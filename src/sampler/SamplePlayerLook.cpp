// The colour and the icon that a player's pad and launch button agree on.

#include "sampler/SamplePlayer.h"
#include "ui/style/Icons.h"
#include "ui/style/Palette.h"

namespace spinroll
{
juce::Colour SamplePlayer::getStateColour() const
{
    constexpr float tint = 0.66f;
    const auto& style = juce::LookAndFeel::getDefaultLookAndFeel();
    const auto panel = style.findColour (Palette::panel);
    auto colour = style.findColour (Palette::background);

    // The first match decides, so recording hides playback, and a loaded player that is saving
    // keeps its loaded colour.
    if (recording || stacking)
        colour = colour.interpolatedWith (juce::Colours::red, tint);
    else if (isPlaying() && PosIsInSample())
        colour = (isLoop() ? juce::Colours::yellowgreen : juce::Colours::green)
                     .withBrightness (0.2f + 0.3f * outNode.getOutputLevel (-1));
    else if (isLoaded())
        colour = colour.interpolatedWith (panel, tint);
    else if (isLoadingOrSaving())
        colour = colour.interpolatedWith (juce::Colours::orange, tint);
    else if (isDownloading())
        colour = colour.interpolatedWith (juce::Colours::skyblue, tint);

    // Focus is applied on top of the state, so a focused player still shows what it is doing.
    if (isFocused())
        colour = colour.withMultipliedBrightness (2.0f).withRotatedHue (0.08f);

    // Pulls every result a third of the way towards a mid-bright panel colour, which softens the
    // strong state colours.
    return colour.interpolatedWith (panel.withBrightness (0.5f), 0.33f);
}

juce::Path SamplePlayer::getStatePath() const
{
    if (! isLoaded())
        return getIconPath (armToRec ? Icon::recordIcon : Icon::plusIcon);

    // Stacking on a loop counts as recording. Stacking on anything else passes this test and gets
    // loopOnIcon below, whether or not it is playing.
    if (recording || (stacking && isLoop()))
        return getIconPath (Icon::recordOnIcon);

    if (isLoop() || stacking)
        return getIconPath (isPlaying() || stacking ? Icon::loopOnIcon : Icon::loopIcon);

    if (! isPlaying())
        return getIconPath (Icon::playIcon);

    // A playing track offers stop, while other clips show that they are sounding.
    return getIconPath (isTrack() ? Icon::stopIcon : Icon::playOnIcon);
}
} // namespace spinroll
