/*
 * Paints buttons, labels, text fields, menus, scrollbars, table headers and resize handles.
 * Colours come through the widget where one is at hand, so that a colour set on it wins, while
 * menus, table headers and resizers ask the look-and-feel itself. Some hues are turned by a drift
 * computed from position or size, so moving or resizing such an item can change its tint. The
 * methods keep nothing between calls, but drawComboBox and drawLabelRoundingNumeric also write to
 * the widget they paint.
 */
#include "ui/style/StyleSheet.h"

#include "support/JuceCompat.h"
#include "ui/style/Painting.h"

namespace spinroll
{
void StyleSheet::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted,
                                       bool down)
{
    // The background colour passed in is ignored. Drawable buttons go through the same helper with
    // the same arguments, so a change there affects both kinds.
    paintAsButton (g, button, highlighted, down, button.getToggleState());
}

void StyleSheet::drawDrawableButton (juce::Graphics& g, juce::DrawableButton& button, bool highlighted, bool down)
{
    paintAsButton (g, button, highlighted, down, button.getToggleState());
}

juce::Font StyleSheet::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // The font follows the height up to a cap: 20 pixels give 14, and from 23 upwards the size
    // stays at 16.
    return compat::makeFont (std::min (static_cast<float> (buttonHeight) * 0.7f, 16.0f));
}

void StyleSheet::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    if (button.getWidth() < 12 || button.getHeight() < 12)
        return;

    // The "on" colour is the base in both toggle states, and fixing the lightness keeps the text
    // pale whatever that colour is. The states are told apart only by the dimming that follows.
    auto colour = button.findColour (juce::TextButton::buttonOnColourId)
                      .brighter (0.3f)
                      .withLightness (0.86f)
                      .withRotatedHue (hueDrift (static_cast<float> (button.getX() + button.getY())));

    if (! button.isEnabled())
        colour = colour.withAlpha (0.33f).withMultipliedBrightness (0.5f);

    // This dimming adds to the one for disabled buttons: a disabled button that is off ends at 0.5
    // * 0.66 = 0.33 of the brightness.
    if (! button.getToggleState())
        colour = colour.withMultipliedBrightness (0.66f);

    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds().reduced (4), juce::Justification::centred, 2);
}

// There is no tick box: the state shows only in the colour, which the outline and the text share.
// Hover and press change nothing.
void StyleSheet::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto area = button.getLocalBounds();

    g.setColour (button.getToggleState()
                     ? juce::Colours::gold
                     : button.findColour (Palette::text).withAlpha (0.33f).withMultipliedSaturation (0.5f));
    g.drawRoundedRectangle (area.toFloat().reduced (1.0f), 5.0f, 0.7f);
    g.setFont (std::min (area.toFloat().getHeight() * 0.75f, 12.0f));
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 10);
}

int StyleSheet::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    const auto text =
        compat::textWidth (compat::makeFont (static_cast<float> (tabDepth) * 0.6f), button.getButtonText().trim());
    // The limits apply before the fixed 20 is added. At a depth of 30 they are 60 and 240, so the
    // result lies between 80 and 260 however short or long the text is.
    const auto wanted = static_cast<int> (text) + 2 * getTabButtonOverlap (tabDepth);
    return juce::jlimit (2 * tabDepth, 8 * tabDepth, wanted) + 20;
}

void StyleSheet::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // The background is already filled here, so tiny labels and labels being edited still get it.
    // During editing the text is left out because the editor shows its own.
    if (label.getWidth() < 10 || label.getHeight() < 10 || label.isBeingEdited())
        return;

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (label.isEnabled() ? 1.0f : 0.25f));
    g.setFont (label.getFont());
    paintLabelText (g, label);
}

void StyleSheet::drawLabelRoundingNumeric (juce::Graphics& g, juce::Label& label)
{
    constexpr float corner = 5.0f;
    constexpr int shownCharacters = 4;
    const auto area = label.getLocalBounds();
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    // The colour is read from the look-and-feel, not the label: once stored, label.findColour
    // would return the stored one and miss a change of palette. Storing an equal colour again
    // triggers no colour change.
    label.setColour (juce::TextEditor::textColourId, findColour (juce::TextEditor::textColourId));
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    g.fillRoundedRectangle (area.toFloat(), corner);

    if (! label.isBeingEdited())
    {
        const auto font = label.getFont();
        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);
        // The text is cut, not rounded: "12.38" shows as "12.3", and shorter texts stay whole. The
        // line count is the number of whole font heights that fit, at least 1: a height of 40 with
        // a font of 15 allows 2.
        g.drawFittedText (label.getText().substring (0, shownCharacters), label.getBorderSize().subtractedFrom (area),
                          label.getJustificationType(),
                          std::max (1, static_cast<int> (area.toFloat().getHeight() / font.getHeight())));
    }
    else if (! label.isEnabled())
    {
        // A label that is being edited while disabled gets no outline. If it is enabled, only the
        // text is skipped and the outline still follows.
        return;
    }

    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRoundedRectangle (area.toFloat(), corner, 2.0f);
}

void StyleSheet::fillTextEditorBackground (juce::Graphics& g, int, int, juce::TextEditor& editor)
{
    g.fillAll (editor.isEnabled() ? editor.findColour (juce::TextEditor::backgroundColourId)
                                  : editor.findColour (Palette::panel));
}

void StyleSheet::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    auto colour = editor.findColour (juce::TextEditor::outlineColourId);

    // Being disabled takes precedence over focus. A read-only editor keeps the plain outline even
    // when focused, so the focus colour marks a field that accepts typing.
    if (! editor.isEnabled())
        colour = colour.withAlpha (0.5f);
    else if (editor.hasKeyboardFocus (true) && ! editor.isReadOnly())
        colour = editor.findColour (juce::TextEditor::focusedOutlineColourId);

    g.setColour (colour);
    g.drawRect (0, 0, width, height);
}

void StyleSheet::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto area = box.getLocalBounds().toFloat();
    const auto outline = box.findColour (Palette::panelLight);

    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId).withAlpha (0.5f));
    g.setGradientFill (juce::ColourGradient::vertical (outline.withAlpha (0.0f), outline.withAlpha (0.5f), area));
    g.drawRect (area, 1.0f);
    // Set while painting, which is harmless to repeat because the box's label repaints only when
    // its justification changes.
    box.setJustificationType (juce::Justification::centred);
    paintDropDownArrow (g, box);
}

void StyleSheet::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    constexpr float corner = 4.0f;
    const auto area = juce::Rectangle<int> (width, height).toFloat();
    const auto drift = hueDrift ((area.getWidth() + area.getHeight()) * 1.1f);
    // Builds a radial gradient centred on the top left corner that reaches the outer colour at the
    // bottom right. Only the outer colour drifts, so fill and border keep their exact palette
    // colour at the top left.
    const auto fromCorner = [&] (juce::Colour inner, juce::Colour outer)
    { return juce::ColourGradient (inner, {}, outer.withRotatedHue (drift), area.getBottomRight(), true); };

    // Where windows cannot be translucent the corners would keep the white that the menu starts from.
    if (! juce::Desktop::canUseSemiTransparentWindows())
        g.fillAll (findColour (Palette::backgroundDark));

    g.setGradientFill (fromCorner (findColour (Palette::panel), findColour (Palette::background).darker (0.4f)));
    g.fillRoundedRectangle (area, corner);
    g.setGradientFill (fromCorner (findColour (Palette::highlight), findColour (Palette::highlight)));
    // The half-pixel inset puts a line of width 1 wholly inside the menu, where the window edge
    // does not cut it.
    g.drawRoundedRectangle (area.reduced (0.5f), corner, 1.0f);
}

void StyleSheet::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area,
                                             const juce::String& name)
{
    // Headers at different heights in a menu can differ in hue. Each half is a whole-number
    // division: x 5 and y 7 give 2 + 3 = 5.
    const int position = area.getX() / 2 + area.getY() / 2;
    const auto drift = hueDrift (static_cast<float> (position));

    g.setColour (findColour (Palette::panel).withRotatedHue (drift));
    g.fillRect (area);
    g.setFont (getPopupMenuFont().boldened());
    g.setColour (findColour (juce::PopupMenu::headerTextColourId).withRotatedHue (drift));
    // The box keeps its top and loses a fifth of its height, so bottom-aligned text ends above the
    // edge: an area 20 high leaves 4 pixels below it.
    g.drawFittedText (name, area.withTrimmedLeft (12).withTrimmedRight (4).withHeight (area.proportionOfHeight (0.8f)),
                      juce::Justification::bottomLeft, 1);
}

void StyleSheet::drawScrollbar (juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                bool isVertical, int thumbStart, int thumbSize, bool, bool)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat();
    const auto thumbArea = isVertical ? juce::Rectangle<int> (x, thumbStart, width, thumbSize)
                                      : juce::Rectangle<int> (thumbStart, y, thumbSize, height);
    // The radius is half the shorter side, which gives round ends in both orientations: 6 by 40
    // has a radius of 3.
    const auto pill = [] (juce::Rectangle<float> bounds)
    {
        juce::Path path;
        path.addRoundedRectangle (bounds, std::min (bounds.getWidth(), bounds.getHeight()) / 2.0f);
        return path;
    };
    // The gradient runs across the bar, not along it: left to right when vertical, top to bottom
    // when horizontal. The positions are proportions of the bar's thickness.
    const auto across = [&] (juce::Colour first, float from, juce::Colour second, float to)
    {
        const auto at = [&] (float proportion)
        { return isVertical ? area.getRelativePoint (proportion, 0.0f) : area.getRelativePoint (0.0f, proportion); };
        return juce::ColourGradient (first, at (from), second, at (to), false);
    };
    // The parameter type selects the overload of withAlpha that counts from 0 to 255, so 0x19 is
    // 25 of 255, about a tenth. A float would be read as 0 to 1.
    const auto shade = [] (juce::uint8 alpha) { return juce::Colours::black.withAlpha (alpha); };

    const auto slot = pill (area.reduced (1.0f));
    const auto thumbColour = bar.findColour (juce::ScrollBar::thumbColourId);

    g.fillAll (bar.findColour (juce::ScrollBar::backgroundColourId));
    g.setColour (bar.findColour (juce::ScrollBar::trackColourId));
    g.fillPath (slot);
    g.setGradientFill (across (shade (0), 0.6f, shade (0x19), 1.0f));
    g.fillPath (slot);

    // Without a thumb, only the background and the shaded slot are drawn.
    if (thumbSize <= 0)
        return;

    const auto thumb = pill (thumbArea.toFloat().reduced (2.0f));
    g.setColour (thumbColour);
    g.fillPath (thumb);

    {
        // The clip limits the shading to the right or lower half of the thumb. It must end with
        // this block, or the outline below would be drawn on that half only.
        const juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (isVertical ? juce::Rectangle<int> (x + width / 2, y, width, height)
                                       : juce::Rectangle<int> (x, y + height / 2, width, height));
        g.setGradientFill (across (shade (0x10), 0.6f, shade (0), 1.0f));
        g.fillPath (thumb);
    }

    g.setColour (shade (0x4c));
    g.strokePath (thumb, juce::PathStrokeType (0.4f));
}

void StyleSheet::drawTreeviewPlusMinusBox (juce::Graphics& g, const juce::Rectangle<float>& area,
                                           juce::Colour backgroundColour, bool isOpen, bool isMouseOver)
{
    juce::Path triangle;

    // The triangle is built in a unit square and sized by fitPath below. It points down for an
    // open item and right for a closed one.
    if (isOpen)
        triangle.addTriangle (0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 1.0f);
    else
        triangle.addTriangle (0.0f, 0.0f, 1.0f, 0.5f, 0.0f, 1.0f);

    g.setColour (backgroundColour.contrasting().withAlpha (isMouseOver ? 0.8f : 0.5f).withBrightness (0.5f));
    // The insets make the arrow wider than it is high in a square area: 16 by 16 leaves 12 by 8.
    g.fillPath (fitPath (triangle, area.reduced (2.0f, area.getHeight() / 4.0f)));
}

void StyleSheet::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    const auto area = header.getLocalBounds().toFloat();

    g.setGradientFill (
        juce::ColourGradient::vertical (findColour (Palette::panel), findColour (Palette::panelLight), area));
    // Without a colour argument fillAll uses the current fill, so the gradient has to be set
    // before this call.
    g.fillAll();
    g.setColour (findColour (Palette::panel));
    g.drawLine ({ area.getBottomLeft(), area.getBottomRight() });
}

void StyleSheet::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& name, int,
                                        int width, int height, bool, bool, int columnFlags)
{
    // One column name is replaced, whatever its case. Others only get a capital first letter, so
    // "date" becomes "Date", and an empty name stays empty.
    const auto heading = name.equalsIgnoreCase ("User_Name") ? juce::String ("User")
                                                             : name.substring (0, 1).toUpperCase() + name.substring (1);
    const auto w = static_cast<float> (width), h = static_cast<float> (height);

    g.setFont (compat::makeFont (13.0f, juce::Font::italic));
    g.setColour (palette.text.withMultipliedAlpha (0.5f));
    g.drawText (heading, juce::Rectangle<int> (width, height).reduced (4), juce::Justification::centredLeft, false);

    if ((columnFlags & (juce::TableHeaderComponent::sortedForwards | juce::TableHeaderComponent::sortedBackwards)) != 0)
    {
        // sortedForwards points up, sortedBackwards down. With w 100 and h 20, forwards gives the
        // corners (80, 13), (85, 7) and (90, 13); backwards swaps the 13 and the 7. The arrow
        // comes after the heading and covers a long one.
        const auto tip = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0 ? 0.35f : 0.65f;
        juce::Path arrow;
        arrow.addTriangle (w - h, h * (1.0f - tip), w - h * 0.75f, h * tip, w - h * 0.5f, h * (1.0f - tip));
        g.setColour (palette.accent);
        g.fillPath (arrow);
    }

    g.setColour (findColour (Palette::panel));
    g.drawVerticalLine (width - 1, 3.0f, h - 3.0f);
}

void StyleSheet::drawCornerResizer (juce::Graphics& g, int width, int height, bool, bool)
{
    // Leaves 2 pixels free at the right and bottom. A 16 by 16 handle gets the corners (0, 14),
    // (14, 14) and (14, 0).
    const auto right = static_cast<float> (width - 2), bottom = static_cast<float> (height - 2);
    juce::Path corner;
    corner.addTriangle (0.0f, bottom, right, bottom, right, 0.0f);

    g.setColour (findColour (Palette::text).withAlpha (0.15f));
    g.fillPath (corner);
}

void StyleSheet::drawResizableFrame (juce::Graphics& g, int width, int height, const juce::BorderSize<int>& border)
{
    if (border.isEmpty())
        return;

    // Only the border strip may be painted, so the inside is clipped out, and the saved state
    // restores the clip on return. For 200 by 100 with a border of 4 the inside is 192 by 92 at
    // (4, 4), and the line runs just around it from (3, 3).
    const auto inner = border.subtractedFrom (juce::Rectangle<int> (width, height));
    const juce::Graphics::ScopedSaveState state (g);
    g.excludeClipRegion (inner);
    g.setColour (findColour (Palette::background));
    g.drawRect (inner.expanded (1));
}
} // namespace spinroll
