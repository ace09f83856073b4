#pragma once

#include "ui/style/Icons.h"
#include "ui/style/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace spinroll
{
/** The product's look-and-feel: a palette derived from one seed colour, the icons, the embedded typefaces and the
    drawing of JUCE's standard widgets.

    One is the default look-and-feel of the process; a component may own another with a seed of its own.
    Message thread only.
*/
class StyleSheet : public juce::LookAndFeel_V4,
                   public juce::DeletedAtShutdown
{
public:
    struct ColorPalette
    {
        juce::Colour seed, key;
        juce::Colour background, backgroundDark, panel, panelLight, highlight;
        juce::Colour accent;
        juce::Colour text, textAlt, textAccent25, textAccent50, textAccent75;
        juce::Colour textCopy, panelLightCopy;

        bool isLight() const noexcept { return seed.getBrightness() >= 0.5f; }
    };

    /** The two embedded faces, shared by every StyleSheet. */
    struct Typefaces
    {
        Typefaces();

        const juce::Typeface::Ptr regular, italic;
    };

    StyleSheet();

    /** The default look-and-feel, or null when that is not a StyleSheet. */
    static StyleSheet* getDefault();

    /** Recolours the default look-and-feel, if it is a StyleSheet, and tells the window around `shownIn`. */
    static void setDefaultSeed (juce::Colour seed, juce::Component* shownIn = nullptr);

    /** True while the default look-and-feel's seed is a light colour. */
    static bool isLightTheme();

    /** Any thread. The default look-and-feel's Palette::panelLight. */
    static juce::Colour getDefaultPanelLight();

    static ColorPalette buildPalette (juce::Colour seed);

    /** Rebuilds the palette, the colour ids and the icons. It tells no component. */
    void buildColors (juce::Colour seed);

    const ColorPalette& getPalette() const noexcept { return palette; }
    const juce::DrawablePath& getIcon (Icon icon) const noexcept { return icons[static_cast<size_t> (icon)]; }

    /** How far the text stands out from the background, as a difference in brightness. */
    float getContrast() const noexcept;

    /** The seed colour's saturation. */
    float getSaturation() const noexcept { return palette.seed.getSaturation(); }

    /** Another way to draw a label: a rounded field with the first four characters of a number. */
    void drawLabelRoundingNumeric (juce::Graphics&, juce::Label&);

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    void playAlertSound() override {}

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool highlighted,
                               bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool highlighted, bool down) override;
    void drawDrawableButton (juce::Graphics&, juce::DrawableButton&, bool highlighted, bool down) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool down, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area,
                                     const juce::String& name) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderThumb (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height, float sliderPos,
                                     float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle,
                                     juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float proportion, float startAngle,
                           float endAngle, juce::Slider&) override;

    int getDefaultScrollbarWidth() override { return 10; }
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                        int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;
    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour backgroundColour,
                                   bool isOpen, bool isMouseOver) override;
    void drawTableHeaderBackground (juce::Graphics&, juce::TableHeaderComponent&) override;
    void drawTableHeaderColumn (juce::Graphics&, juce::TableHeaderComponent&, const juce::String& name, int columnId,
                                int width, int height, bool isMouseOver, bool isMouseDown, int columnFlags) override;
    void drawCornerResizer (juce::Graphics&, int width, int height, bool isMouseOver, bool isDragging) override;
    void drawResizableFrame (juce::Graphics&, int width, int height, const juce::BorderSize<int>&) override;

private:
    void setPaletteColours();
    void setSchemeColours();
    void buildIcons();
    void refreshComponentColors();

    juce::SharedResourcePointer<Typefaces> typefaces;
    IconSet icons;
    ColorPalette palette;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StyleSheet)
};
} // namespace spinroll
