#pragma once

#include <array>
#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** Every icon of the product. They are drawn in units of their own, so fit a path into your bounds. */
enum class Icon
{
    powerIcon,
    powerOnIcon,
    boltIcon,
    recordIcon,
    recordOnIcon,
    bigCircleIcon,
    bigCircleOnIcon,
    layersIcon,
    playIcon,
    pauseIcon,
    playOnIcon,
    playOutlineIcon,
    cueIcon,
    stopIcon,
    closeIcon,
    skipForwardIcon,
    skipBackIcon,
    stopOnIcon,
    uploadIcon,
    downloadIcon,
    newFolderIcon,
    shareIcon,
    trayArrowRightIcon,
    trayArrowLeftIcon,
    crossIcon,
    loopIcon,
    loopTextIcon,
    loopOnIcon,
    vinylIcon,
    vinylTextIcon,
    vinylOnIcon,
    forbiddenIcon,
    forbiddenOnIcon,
    rampIcon,
    rampOnIcon,
    invertIcon,
    fastForwardIcon,
    fastForwardOnIcon,
    rewindIcon,
    rewindOnIcon,
    squareInSquareIcon,
    listIcon,
    listOnIcon,
    layoutIcon,
    keyboardIcon,
    menuIcon,
    stackIcon,
    stackOnIcon,
    arrowUpIcon,
    arrowRightIcon,
    arrowUpOnIcon,
    arrowDownIcon,
    arrowDownOnIcon,
    homeIcon,
    homeOnIcon,
    starIcon,
    midiKeysIcon,
    speakerIcon,
    gridIcon,
    plusIcon,
    smallCrossIcon,
    diagonalArrowIcon,
    folderIcon,
    fileIcon,
    metronomeIcon,
    randomFadersIcon,
    lockIcon,
    pinIcon,
    velocityIcon,
    aftertouchIcon,
    mpeXIcon,
    mpeYIcon,
    noteIcon,
    releaseIcon,
    dollarIcon,
    checkIcon,
    searchIcon,
    zoomInIcon,
    cameraIcon,
    cloudIcon,
    pagesIcon,
    userIcon,
    adsrIcon,
    mixerIcon,
    noiseIcon,
    sineIcon,
    colourIcon,
    gearIcon,
    linkIcon,
    refreshIcon,
    stepsIcon,
    envelopeIcon,
    mixModsIcon,
    lowPassIcon,
    highPassIcon,
    bandPassIcon,
    notchIcon,
    lowShelfIcon,
    highShelfIcon,
    peakIcon,
};

inline constexpr int numIcons = static_cast<int> (Icon::peakIcon) + 1;

using IconSet = std::array<juce::DrawablePath, numIcons>;

/** Redraws every icon in place. The arguments are the palette colours that some of them take. */
void drawIcons (IconSet& icons, juce::Colour text, juce::Colour background, juce::Colour panelLight);

/** The default look-and-feel's icon, or null when that is not a StyleSheet. It follows a new seed colour. */
const juce::DrawablePath* findIcon (Icon icon);

/** The icon's path alone; empty without a StyleSheet. Any thread but the audio thread. */
juce::Path getIconPath (Icon icon);

/** A copy with the icon's fill and stroke, as a menu item takes it; null without a StyleSheet. */
std::unique_ptr<juce::DrawablePath> copyIcon (Icon icon);

/** Draws an icon into an area; nothing when the icon or the area has no extent. */
void drawIconWithin (juce::Graphics& g, const juce::Drawable& icon, juce::Rectangle<float> area,
                     juce::RectanglePlacement placement = juce::RectanglePlacement::centred, float opacity = 1.0f);

/** Gives a button one image for all its states. */
void setButtonIcon (juce::DrawableButton& button, Icon icon);

/** Gives a button one image while it is off and another while it is on. */
void setButtonIcons (juce::DrawableButton& button, Icon offIcon, Icon onIcon);
} // namespace spinroll
