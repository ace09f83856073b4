#pragma once

#include <juce_graphics/juce_graphics.h>

namespace spinroll
{
/** The product's own colour ids: `findColour (Palette::text)`. StyleSheet derives them all from one seed colour. */
namespace Palette
{
enum Id : int
{
    background = 10000,
    panel = 10001,
    highlight = 10002,
    accent = 10005,
    text = 10006,
    textAlt = 10007,
    textAccent25 = 10008,
    textAccent50 = 10009,
    textAccent75 = 10010,
    panelDark = 10017,
    panelLight = 10020,
    seed = 10021,
    link = 10023,
    red = 10024,
    green = 10025,
    blue = 10026,
    grey = 10027,
    yellow = 10028,
    lightBlue = 10029,
    orangeRed = 10030,
    faintAccent = 10031,
    brightAccent = 10032,
    white = 10033,
    backgroundDark = 10034
};
} // namespace Palette

/** A palette colour of the default look-and-feel; grey when that is not a StyleSheet. Any thread but the audio thread.
 */
juce::Colour getPaletteColour (int colourId);
} // namespace spinroll
