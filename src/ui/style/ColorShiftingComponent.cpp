/*
 * Gives a component colours that are worked out from its parent's. refreshColors() compares the
 * component's own seed with the one derived from the parent, and on a difference sets the palette
 * and then, through refreshCompColors(), the widget colours. Both go through deriveFromParent()
 * and shiftColor(), so the factors add up down the tree: with a brightness factor of 0.95, a
 * component three levels down has about 86% of the top one's brightness.
 */
#include "ui/style/ColorShiftingComponent.h"

#include "ui/style/Painting.h"

namespace spinroll
{
void ColorShiftingComponent::refreshColors()
{
    // Cleared before the comparison below, because deriveFromParent() uses it: the seed has to be
    // derived with the same shift that it was stored with, or the two would differ and the palette
    // be set again.
    hueShift = 0.0f;

    if (getParentComponent() == nullptr || findColour (Palette::seed) == deriveFromParent (Palette::seed))
        return;

    for (const auto id : { Palette::seed, Palette::panel, Palette::panelLight, Palette::background, Palette::highlight,
                           Palette::backgroundDark, Palette::faintAccent, Palette::brightAccent })
        setColour (id, deriveFromParent (id));

    refreshCompColors();
}

void ColorShiftingComponent::refreshCompColors()
{
    if (getParentComponent() == nullptr)
        return;

    // Pairs of the id to set here and the parent's palette colour to derive it from. The ids in
    // the second table are derived from the parent's colour of the same id, which JUCE takes from
    // the look and feel if the parent has not set it.
    static constexpr std::pair<int, int> sources[] { { Palette::text, Palette::text },
                                                     { Palette::textAlt, Palette::textAlt },
                                                     { juce::ComboBox::textColourId, Palette::text },
                                                     { juce::ListBox::textColourId, Palette::text },
                                                     { juce::Slider::textBoxTextColourId, Palette::text },
                                                     { juce::TextEditor::backgroundColourId, Palette::background },
                                                     { juce::TextEditor::textColourId, Palette::text },
                                                     { juce::TextEditor::highlightedTextColourId, Palette::textAlt },
                                                     { juce::TextEditor::focusedOutlineColourId, Palette::highlight },
                                                     { juce::TextEditor::outlineColourId, Palette::panelLight },
                                                     { juce::Label::backgroundColourId, Palette::background },
                                                     { juce::Label::textColourId, Palette::text } };

    static constexpr int inherited[] { juce::ComboBox::outlineColourId,
                                       juce::ListBox::backgroundColourId,
                                       juce::ListBox::outlineColourId,
                                       juce::Slider::backgroundColourId,
                                       juce::Slider::thumbColourId,
                                       juce::Slider::trackColourId,
                                       juce::Slider::rotarySliderFillColourId,
                                       juce::Slider::rotarySliderOutlineColourId,
                                       juce::Slider::textBoxBackgroundColourId,
                                       juce::Slider::textBoxHighlightColourId,
                                       juce::Slider::textBoxOutlineColourId };

    for (const auto& [id, source] : sources)
        setColour (id, deriveFromParent (source));

    for (const auto id : inherited)
        setColour (id, deriveFromParent (id));

    // Reads this component's own text colour, so it has to come after the loop that sets it.
    setColour (juce::TextEditor::highlightColourId, findColour (Palette::text).withAlpha (0.4f));
    setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
}

void ColorShiftingComponent::setBaseColorShift (float newBaseShift, float saturation) noexcept
{
    baseShift = newBaseShift;
    saturationFactor = saturation;
}

juce::Colour ColorShiftingComponent::shiftColor (juce::Colour colour, float hueOffset, float amount) const noexcept
{
    // The amount scales the turn of hue and the saturation factor, but not the brightness. With a
    // saturation factor of 1.01, an amount of 0.5 halves the turn and leaves about half of the
    // saturation, and an amount of 0 gives a grey.
    return colour.withRotatedHue ((hueShift + hueOffset) * amount)
        .withMultipliedSaturation (saturationFactor * amount)
        .withMultipliedBrightness (brightnessFactor);
}

void ColorShiftingComponent::copyPalette (const StyleSheet::ColorPalette& palette)
{
    // The seed is what children compare against, so a new one makes them derive their palettes
    // anew at their next refreshColors().
    setColour (Palette::seed, palette.key);
    setColour (Palette::background, palette.background);
    setColour (Palette::backgroundDark, palette.backgroundDark);
    setColour (Palette::panel, palette.panel);
    setColour (Palette::panelLight, palette.panelLight);
    setColour (Palette::highlight, palette.highlight);
    setColour (Palette::text, palette.text);
    setColour (Palette::textAlt, palette.textAlt);
    setColour (Palette::textAccent25, palette.textAccent25);
    setColour (Palette::textAccent50, palette.textAccent50);
    setColour (Palette::textAccent75, palette.textAccent75);
    refreshCompColors();
}

float ColorShiftingComponent::getPositionalHueShift() const
{
    const auto monitor = getMonitorAreaOf (*this);
    const auto distance = getScreenBounds().getCentre().toDouble().getDistanceFrom (monitor.getCentre().toDouble());
    // A component centred 480 pixels from the middle of a monitor 1920 wide gets 0.15 * 480 / 1920
    // = 0.0375 of a full turn. The lower bound of 1 keeps a monitor area without width from
    // dividing by zero.
    return static_cast<float> (0.15 * distance / std::max (1, monitor.getWidth()));
}

juce::Colour ColorShiftingComponent::deriveFromParent (int colourId) const
{
    // The parent is used unchecked, so callers have to return early when there is none, as both
    // refresh methods do.
    return shiftColor (getParentComponent()->findColour (colourId));
}
} // namespace spinroll
