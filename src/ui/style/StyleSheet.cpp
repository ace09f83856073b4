/*
 * Derives a whole colour theme from one seed colour and serves it through the look-and-feel. The
 * constructor and setDefaultSeed both go through buildColors, which computes the palette and then
 * hands it on to the colour ids, the colour scheme, the icons and the widget colours. That happens
 * under one lock, which getPaletteColour and getIconPath also take, so a reader on another thread
 * gets the old theme or the new one but no mixture. Static lookups go through the default
 * look-and-feel and have a fallback for when it is not a StyleSheet.
 */
#include "ui/style/StyleSheet.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <BinaryData.h>
#include <iostream>

namespace spinroll
{
namespace
{
using ColorPalette = StyleSheet::ColorPalette;

/** Held while a sheet is recoloured, and while another thread reads a colour or an icon's path from it. */
juce::CriticalSection& getRecolouringLock()
{
    // Created on first use, so it exists however early the first sheet is built. The lock is
    // re-entrant: code running inside buildColors may take it again on the same thread.
    static juce::CriticalSection lock;
    return lock;
}

// Each surface is derived from the one before, so the order of the lines matters. Here the steps
// go darker towards the front, which makes panelLight darker than panel. The background is pulled
// towards the middle: a seed of brightness 0.8 gives about 0.6, and one of 1.0 gives 0.665.
void shadeForLightSeed (ColorPalette& p, double brightness)
{
    p.background = p.key.withBrightness (static_cast<float> (0.5 + (brightness - 0.5) * 0.33));
    p.backgroundDark = p.background.withMultipliedBrightness (0.3f);
    p.panel = p.background.darker (0.1f);
    p.panelLight = p.panel.darker (0.25f);
    p.highlight = p.panelLight.darker (0.4f);
}

// The counterpart with steps that get brighter towards the front. The background's brightness
// stays between 0.1 and 0.4: a seed at 0.1 gives 0.13, one at 0.5 gives 0.25.
void shadeForDarkSeed (ColorPalette& p, double brightness)
{
    p.background = p.key.withBrightness (static_cast<float> (0.1 + brightness * 0.3));
    p.backgroundDark = p.background.darker (0.25f);
    p.panel = p.background.brighter (0.1f);
    p.panelLight = p.panel.brighter (0.25f);
    p.highlight = p.panelLight.brighter (0.1f);
}

/** The further back a surface lies, the greyer it is and the more its hue turns from the seed's. */
void tintSurfaces (ColorPalette& p, float saturation)
{
    // Saturation is replaced, not multiplied, so what the shading steps did to it is discarded. A
    // seed of saturation 0.25 gives 0.25 here, 0.2 for the panels and 0.15 for the backgrounds; a
    // grey seed leaves all of them grey.
    p.highlight = p.highlight.withSaturation (saturation);

    for (auto* panel : { &p.panelLight, &p.panel })
        *panel = panel->withSaturation (0.8f * saturation).withRotatedHue (0.02f);

    for (auto* background : { &p.background, &p.backgroundDark })
        *background = background->withSaturation (0.6f * saturation).withRotatedHue (0.04f);
}

// Replaces a colour that already has the id. No component is told, so what is on screen changes
// only after a look-and-feel change is sent or it is repainted.
void setColours (juce::LookAndFeel& lookAndFeel, std::initializer_list<std::pair<int, juce::Colour>> colours)
{
    for (const auto& [id, colour] : colours)
        lookAndFeel.setColour (id, colour);
}
} // namespace

// Both faces are loaded from font data built into the program, so the text does not depend on the
// fonts installed on the system.
StyleSheet::Typefaces::Typefaces()
    : regular (juce::Typeface::createSystemTypefaceFor (CommonBinaryData::PoppinsSemiBold_ttf,
                                                        CommonBinaryData::PoppinsSemiBold_ttfSize)),
      italic (juce::Typeface::createSystemTypefaceFor (CommonBinaryData::PoppinsSemiBoldItalic_ttf,
                                                       CommonBinaryData::PoppinsSemiBoldItalic_ttfSize))
{
}

StyleSheet::StyleSheet()
{
    std::cout << " ::::::: StyleSheet()" << std::endl;
    // Starting from a built-in seed fills in all colours and icons, so the sheet is usable before
    // anyone picks a colour.
    buildColors (juce::Colours::skyblue.withBrightness (0.1f).withSaturation (0.25f));
    setDefaultSansSerifTypeface (typefaces->regular);
}

// Null when some other look-and-feel is the default, so each caller has to test the result.
StyleSheet* StyleSheet::getDefault()
{
    return dynamic_cast<StyleSheet*> (&juce::LookAndFeel::getDefaultLookAndFeel());
}

// The colours are replaced first and the components told afterwards, since they read the new
// colours while handling the change. Only the window that holds `shownIn` is told; with null the
// theme changes, but no component hears of it. The recolouring lock is already released by the
// time the message goes out.
void StyleSheet::setDefaultSeed (juce::Colour seed, juce::Component* shownIn)
{
    if (auto* style = getDefault())
        style->buildColors (seed);

    if (shownIn != nullptr)
        shownIn->getTopLevelComponent()->sendLookAndFeelChange();
}

juce::Colour StyleSheet::getDefaultPanelLight()
{
    return getPaletteColour (Palette::panelLight);
}

bool StyleSheet::isLightTheme()
{
    // Reads the palette without taking the recolouring lock, so call it on the thread that
    // recolours. Without a StyleSheet the answer is false.
    const auto* style = getDefault();
    return style != nullptr && style->palette.isLight();
}

StyleSheet::ColorPalette StyleSheet::buildPalette (juce::Colour seed)
{
    ColorPalette p;
    // A translucent seed is made opaque, or its alpha would carry over into the surfaces derived
    // from it.
    p.seed = p.key = seed.withAlpha (1.0f);

    const auto brightness = p.key.getBrightness();
    const auto saturation = p.key.getSaturation();

    if (p.isLight())
        shadeForLightSeed (p, brightness);
    else
        shadeForDarkSeed (p, brightness);

    // Taken before tintSurfaces, so the text keeps the hue of the untinted panelLight. It is
    // nearly white for light and dark seeds alike, since only the lightness is fixed, at 0.95.
    p.text = p.textAlt = p.textCopy = p.panelLight.withLightness (0.95f).withAlpha (0.9f);

    tintSurfaces (p, saturation);
    // Has to follow the tinting, or the copy would hold the untinted colour.
    p.panelLightCopy = p.panelLight;

    // Half a turn of hue gives the seed's complement. The lower limit of 0.5 keeps the accent
    // colourful even when the seed is grey, and the touch of goldenrod warms it.
    p.accent = p.key.withRotatedHue (0.5f)
                   .withSaturation (juce::jlimit (0.5f, 1.0f, saturation))
                   .withBrightness (0.8f)
                   .interpolatedWith (juce::Colours::goldenrod, 0.15f);
    // The three mixtures need both text and accent finished; the number in each name is the
    // accent's share in percent.
    p.textAccent25 = p.text.interpolatedWith (p.accent, 0.25f);
    p.textAccent50 = p.text.interpolatedWith (p.accent, 0.5f);
    p.textAccent75 = p.text.interpolatedWith (p.accent, 0.75f);
    return p;
}

// Recolours the sheet in a fixed order. The palette comes first because every later step reads it,
// and setPaletteColours must precede refreshComponentColors, which looks up Palette::link through
// findColour. Components are not told here; setDefaultSeed does that.
void StyleSheet::buildColors (juce::Colour seed)
{
    // Held to the end, because the icons are redrawn in place and a path read halfway through
    // could be incomplete.
    const juce::ScopedLock lock (getRecolouringLock());
    std::cout << "COLOR " << seed.toString() << std::endl;
    palette = buildPalette (seed);
    std::cout << "PALETTE BUILT" << std::endl;
    setPaletteColours();
    setSchemeColours();
    buildIcons();
    refreshComponentColors();
}

float StyleSheet::getContrast() const noexcept
{
    // Ranges from 0 to 1 and ignores hue and the text's alpha. Text at 0.95 on a background at
    // 0.13 gives 0.82, and swapping the two gives the same.
    return std::abs (palette.text.getBrightness() - palette.background.getBrightness());
}

juce::Typeface::Ptr StyleSheet::getTypefaceForFont (const juce::Font& font)
{
    // Only the italic flag is looked at. A font's name and its bold flag have no effect, so a
    // request for another family still gets one of these two faces.
    return font.isItalic() ? typefaces->italic : typefaces->regular;
}

void StyleSheet::buildIcons()
{
    // The colours are passed in from the palette, so a new seed needs this call before the icons
    // show it.
    drawIcons (icons, palette.text, palette.background, palette.panelLight);
}

// Publishes the palette under the product's own ids. Some entries are derived only here, such as
// panelDark, link, faintAccent and brightAccent, and so have no counterpart in the palette struct.
// The plain named colours, from red to orangeRed, and white stay the same for every seed.
void StyleSheet::setPaletteColours()
{
    const auto& p = palette;

    setColours (*this, { { Palette::background, p.background },
                         { Palette::panel, p.panel },
                         { Palette::highlight, p.highlight },
                         { Palette::accent, p.accent },
                         { Palette::text, p.text },
                         { Palette::textAlt, p.textAlt },
                         { Palette::textAccent25, p.textAccent25 },
                         { Palette::textAccent50, p.textAccent50 },
                         { Palette::textAccent75, p.textAccent75 },
                         { Palette::panelDark, p.panel.darker (0.4f) },
                         { Palette::panelLight, p.panelLight },
                         { Palette::seed, p.key },
                         { Palette::link, juce::Colour (0xffaaaaee).interpolatedWith (p.text, 0.3f) },
                         { Palette::red, juce::Colours::red },
                         { Palette::green, juce::Colours::green },
                         { Palette::blue, juce::Colours::blue },
                         { Palette::grey, juce::Colours::grey },
                         { Palette::yellow, juce::Colours::yellow },
                         { Palette::lightBlue, juce::Colours::lightblue },
                         { Palette::orangeRed, juce::Colours::orangered },
                         { Palette::faintAccent, p.textAccent25.withAlpha (0.15f) },
                         { Palette::brightAccent, p.textAccent50.withLightness (0.9f) },
                         { Palette::white, juce::Colours::white },
                         { Palette::backgroundDark, p.backgroundDark } });
}

void StyleSheet::setSchemeColours()
{
    // Changed in place: applying the scheme would overwrite the widget colours.
    auto& scheme = getCurrentColourScheme();
    // The backgrounds and the menu text follow the seed; the three entries after them are fixed
    // colours.
    scheme.setUIColour (ColourScheme::windowBackground, palette.background);
    scheme.setUIColour (ColourScheme::widgetBackground, palette.background);
    scheme.setUIColour (ColourScheme::menuText, palette.text);
    scheme.setUIColour (ColourScheme::defaultText, juce::Colours::yellow);
    scheme.setUIColour (ColourScheme::defaultFill, juce::Colours::green);
    scheme.setUIColour (ColourScheme::menuBackground, juce::Colours::green);
}

// Gives the framework's widgets their colours from the palette. A widget colour that is not listed
// keeps its earlier value when the seed changes, so a newly used widget needs its ids added here.
void StyleSheet::refreshComponentColors()
{
    const auto& p = palette;
    // Fully transparent, so that labels, scroll bar tracks and tabs let whatever lies behind them
    // show through.
    const auto none = juce::Colours::transparentBlack;
    // Used for a slider's text box, which is darker than the rest. The alpha is replaced, so the
    // text's own 0.9 becomes 0.85.
    const auto inTextBox = [] (juce::Colour colour) { return colour.darker (0.4f).withAlpha (0.85f); };

    setColours (*this, { { juce::TextButton::buttonColourId, p.panelLight.withAlpha (0.5f) },
                         { juce::TextButton::buttonOnColourId, p.panelLight },
                         { juce::TextButton::textColourOffId, p.text },
                         { juce::TextButton::textColourOnId, p.text.withMultipliedBrightness (1.3f) },
                         { juce::TextEditor::backgroundColourId, p.background },
                         { juce::TextEditor::textColourId, p.text },
                         { juce::TextEditor::highlightColourId, p.text.withAlpha (0.4f) },
                         { juce::TextEditor::highlightedTextColourId, p.text },
                         { juce::TextEditor::outlineColourId, p.panelLight },
                         { juce::TextEditor::focusedOutlineColourId, p.highlight },
                         { juce::CaretComponent::caretColourId, p.text },
                         { juce::Label::backgroundColourId, none },
                         { juce::Label::outlineColourId, none },
                         { juce::Label::textColourId, p.text },
                         { juce::ScrollBar::backgroundColourId, none },
                         { juce::ScrollBar::trackColourId, none },
                         { juce::ScrollBar::thumbColourId, p.panelLight },
                         { juce::TreeView::backgroundColourId, p.panel },
                         { juce::TreeView::selectedItemBackgroundColourId, p.panelLight },
                         { juce::TreeView::oddItemsColourId, p.panel.withRotatedHue (0.02f) },
                         { juce::TreeView::evenItemsColourId, p.panel.withRotatedHue (-0.02f) },
                         { juce::DirectoryContentsDisplayComponent::highlightColourId, p.panel },
                         { juce::DirectoryContentsDisplayComponent::textColourId, p.text.withBrightness (0.8f) },
                         { juce::PopupMenu::backgroundColourId, p.backgroundDark.withAlpha (0.99f) },
                         { juce::PopupMenu::textColourId, p.text },
                         { juce::PopupMenu::headerTextColourId, p.text.brighter (0.4f) },
                         { juce::PopupMenu::highlightedTextColourId, p.text.brighter (0.4f) },
                         { juce::PopupMenu::highlightedBackgroundColourId, p.highlight.withAlpha (0.5f) },
                         { juce::FileChooserDialogBox::titleTextColourId, p.text },
                         { juce::ComboBox::backgroundColourId, p.backgroundDark.withAlpha (0.66f) },
                         { juce::ComboBox::textColourId, p.text.withBrightness (0.8f) },
                         { juce::ComboBox::outlineColourId, p.highlight },
                         { juce::ComboBox::buttonColourId, p.highlight },
                         { juce::ComboBox::arrowColourId, p.panelLight },
                         { juce::Slider::backgroundColourId, p.backgroundDark },
                         { juce::Slider::thumbColourId, p.background.withBrightness (0.8f) },
                         { juce::Slider::trackColourId, p.background.withBrightness (0.66f) },
                         { juce::Slider::rotarySliderFillColourId, p.panel.brighter (0.4f) },
                         { juce::Slider::rotarySliderOutlineColourId, p.panel.brighter (0.4f) },
                         { juce::Slider::textBoxTextColourId, inTextBox (p.text) },
                         { juce::Slider::textBoxHighlightColourId, inTextBox (p.text) },
                         { juce::Slider::textBoxBackgroundColourId, inTextBox (p.background) },
                         { juce::Slider::textBoxOutlineColourId, inTextBox (p.panelLight) },
                         { juce::AlertWindow::backgroundColourId, p.background },
                         { juce::AlertWindow::textColourId, p.text },
                         { juce::AlertWindow::outlineColourId, p.panelLight },
                         { juce::ProgressBar::backgroundColourId, p.background },
                         { juce::TooltipWindow::backgroundColourId, p.background },
                         { juce::TooltipWindow::textColourId, p.text },
                         { juce::TooltipWindow::outlineColourId, p.text },
                         { juce::HyperlinkButton::textColourId, findColour (Palette::link) },
                         { juce::ListBox::backgroundColourId, p.backgroundDark },
                         { juce::ListBox::outlineColourId, p.highlight },
                         { juce::ListBox::textColourId, p.text },
                         { juce::KeyboardComponentBase::upDownButtonBackgroundColourId, p.panel },
                         { juce::KeyboardComponentBase::upDownButtonArrowColourId, p.text },
                         { juce::FileSearchPathListComponent::backgroundColourId, p.panelLight },
                         { juce::MidiKeyboardComponent::whiteNoteColourId, p.panelLight.withBrightness (0.75f) },
                         { juce::MidiKeyboardComponent::blackNoteColourId, p.panelLight.withBrightness (0.1f) },
                         { juce::MidiKeyboardComponent::keySeparatorLineColourId, p.backgroundDark.withAlpha (0.5f) },
                         { juce::MidiKeyboardComponent::shadowColourId, p.backgroundDark.withAlpha (0.5f) },
                         { juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, p.accent.withAlpha (0.4f) },
                         { juce::MidiKeyboardComponent::keyDownOverlayColourId, p.accent.withAlpha (0.7f) },
                         { juce::ResizableWindow::backgroundColourId, p.panelLight },
                         { juce::DocumentWindow::textColourId, p.text },
                         { juce::TabbedComponent::backgroundColourId, none },
                         { juce::TabbedComponent::outlineColourId, none },
                         { juce::TabbedButtonBar::tabOutlineColourId, p.panel },
                         { juce::TabbedButtonBar::tabTextColourId, p.text },
                         { juce::TabbedButtonBar::frontOutlineColourId, p.panel.withMultipliedBrightness (1.3f) },
                         { juce::TabbedButtonBar::frontTextColourId, p.accent } });
}

// Takes the lock so that a colour is not read while buildColors is replacing the table. The caller
// may have to wait for a complete recolouring, icons included, which is why the audio thread must
// stay away.
juce::Colour getPaletteColour (int colourId)
{
    const juce::ScopedLock lock (getRecolouringLock());
    const auto* style = StyleSheet::getDefault();
    return style != nullptr ? style->findColour (colourId) : juce::Colours::grey;
}

juce::Path getIconPath (Icon icon)
{
    const juce::ScopedLock lock (getRecolouringLock());
    const auto* drawable = findIcon (icon);
    // The path is copied into the result before the lock is released, so the caller's copy is
    // unaffected when the icons are redrawn. A pointer from findIcon gives no such protection once
    // the lock is gone.
    return drawable != nullptr ? drawable->getPath() : juce::Path();
}
} // namespace spinroll
