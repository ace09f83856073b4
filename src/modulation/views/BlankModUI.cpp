/*
 * Offers the kinds an empty modulator can become as a grid of buttons. The constructor makes a
 * button for each entry of a constant table and ties its kind to choose, which reaches the
 * processor through the enclosing ModRow. The modulator is not changed from here: the processor is
 * asked to set the chosen kind in its slot.
 */
#include "modulation/views/BlankModUI.h"

#include "core/InternalPlugin.h"
#include "modulation/views/GraphPainting.h"
#include "modulation/views/ModRow.h"
#include "ui/style/Palette.h"

namespace spinroll
{
namespace
{
struct Choice
{
    const char* label;
    ModType kind;
    Icon icon;
};

// The order here is the order in the grid, row by row. Six entries fill it, so a seventh needs
// another row in numRows.
constexpr std::array choices {
    Choice { "meta", ModType::meta, Icon::powerOnIcon },
    Choice { "adsr", ModType::adsr, Icon::adsrIcon },
    Choice { "lfo", ModType::lfo, Icon::sineIcon },
    Choice { "env fol", ModType::envelopeFollower, Icon::envelopeIcon },
    Choice { "Seq", ModType::sequencer, Icon::stepsIcon },
    Choice { "Curve", ModType::curve, Icon::envelopeIcon },
};

constexpr int numColumns = 3;
constexpr int numRows = 2;
constexpr float gap = 4.0f;
constexpr int smallestButton = 20;
} // namespace

BlankModUI::ModTypeSelector::ModTypeSelector (const juce::String& label, Icon iconToShow)
    : TextButton (label), icon (copyIcon (iconToShow))
{
}

void BlankModUI::ModTypeSelector::paint (juce::Graphics& g)
{
    if (getWidth() < smallestButton || getHeight() < smallestButton)
        return;

    auto area = getLocalBounds();
    g.setColour (findColour (Palette::panel));
    g.fillRect (area.reduced (2));

    g.setColour (findColour (Palette::text));
    g.drawText (getButtonText().toUpperCase(), area.removeFromTop (getHeight() / 3), juce::Justification::centred);

    const auto iconBox = area.reduced (6);
    g.setColour (juce::Colours::darkgrey);
    g.fillRect (iconBox);

    if (icon != nullptr && ! iconBox.isEmpty())
        icon->drawWithin (g, iconBox.toFloat(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);

    if (isMouseOver())
    {
        g.setColour (findColour (Palette::accent).withAlpha (0.5f));
        g.drawRect (getLocalBounds(), 3);
    }
}

BlankModUI::BlankModUI (AutoMod::Ptr emptyModulator) : AutoModUI (std::move (emptyModulator))
{
    for (const auto& choice : choices)
    {
        auto* button = buttons.add (new ModTypeSelector (choice.label, choice.icon));
        button->onClick = [this, kind = choice.kind] { choose (kind); };
        addAndMakeVisible (button);
    }
}

void BlankModUI::choose (ModType kind)
{
    // Outside a ModRow, or once the modulator has left the processor's list, a press does nothing.
    if (const auto* row = findParentComponentOfClass<ModRow>())
        if (const auto index = row->getProcessor().indexOfMod (getModulator()); index >= 0)
            row->getProcessor().setMod (index, kind);
}

void BlankModUI::resized()
{
    const auto area = getLocalBounds().toFloat();
    // The pitch is a square button plus its gap, and the added gap makes up for the last button
    // having none after it. An area of 348 by 174 allows 117.3 across and 89 down, so the pitch is
    // 89 and the buttons are 85 wide.
    const auto pitch = std::min ((area.getHeight() + gap) / numRows, (area.getWidth() + gap) / numColumns);
    const auto grid = area.withSizeKeepingCentre (numColumns * pitch - gap, numRows * pitch - gap);

    for (int i = 0; i < buttons.size(); ++i)
    {
        // Button 4 goes to column 1, row 1.
        const auto cell = grid.getPosition() + juce::Point (i % numColumns, i / numColumns).toFloat() * pitch;
        buttons[i]->setBounds (truncated (cell.x, cell.y, pitch - gap, pitch - gap));
    }
}

std::unique_ptr<juce::Component> AutoMod::getEditor()
{
    // The editor takes its own pointer to this modulator and so keeps it alive.
    return std::make_unique<BlankModUI> (this);
}
} // namespace spinroll
