/*
 * Keeps a strip of tiles in step with the processor's modulators, inside a viewport that scrolls
 * sideways. Change messages and the timer both lead to rebuildEditors(), which reuses the tiles by
 * position and then calls refreshUI() for the colours and resized() for the places. Tiles already
 * on show slide to their new bounds.
 */
#include "modulation/views/ModRow.h"

#include "modulation/views/ModContainer.h"
#include "modulation/views/ModViewHelpers.h"
#include "modulation/views/SelectorPager.h"
#include "ui/frame/FramePanels.h"

namespace spinroll
{
namespace
{
constexpr int tileGap = 2;
constexpr int addButtonWidth = 20;
constexpr int moveMs = 333;

int getWidthFor (const ModRow::ModContainer& tile)
{
    return tile.isExpanded() ? ModRow::ModContainer::expandedWidth : ModRow::ModContainer::collapsedWidth;
}

// A new tile has empty bounds and a hidden one cannot be seen moving, so both are placed at once,
// after stopping any animation that would move them again. A tile already on its way to these
// bounds is left alone, as layouts repeat often and would restart the movement.
void moveTile (juce::Component& tile, juce::Rectangle<int> bounds)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (tile.getBounds().isEmpty() || ! tile.isShowing())
    {
        animator.cancelAnimation (&tile, false);
        tile.setBounds (bounds);
    }
    else if (animator.getComponentDestination (&tile) != bounds)
    {
        animator.animateComponent (&tile, bounds, 1.0f, moveMs, false, 1.0, 0.5);
    }
}
} // namespace

ModRow::ModRow (InternalPlugin* processorToShow) : processor (*processorToShow)
{
    // The strip is a member, so the viewport is told not to delete it.
    viewport.setViewedComponent (&strip, false);
    viewport.setScrollBarsShown (false, true);
    addAndMakeVisible (viewport);

    SelectorPager::styleAsRackButton (addButton);
    addButton.onClick = [this] { processor.addMod (ModType::none); };
    strip.addAndMakeVisible (addButton);

    processor.modsChangedBroadcaster.addChangeListener (this);
    sharedData->addChangeListener (this);
    setSize (430, 210);

    // The tiles are costly, and the view that this row is part of should open first.
    juce::MessageManager::callAsync (
        [row = SafePointer (this)]
        {
            // The row may have been deleted before this message arrives.
            if (row != nullptr)
                row->rebuildEditors();
        });

    startTimer (modViews::refreshIntervalMs);
}

ModRow::~ModRow()
{
    sharedData->removeChangeListener (this);
    processor.modsChangedBroadcaster.removeChangeListener (this);
}

void ModRow::refreshUI()
{
    for (auto* tile : tiles)
        tile->setColour (juce::TextButton::buttonColourId, tile->getMod()->getColour());

    resized();
    repaint();
}

void ModRow::rebuildEditors()
{
    int index = 0;

    // getMod() returns null past the end, which leaves index at the number of modulators. If the
    // list goes from A, B, C to A, C, the second tile is rebound to C and the third is removed
    // below.
    for (; const auto mod = processor.getMod (index); ++index)
    {
        if (index == tiles.size())
            strip.addAndMakeVisible (tiles.add (new ModContainer (*this, mod)));
        else if (tiles[index]->getMod() != mod.get())
            tiles[index]->setMod (mod);
    }

    tiles.removeLast (tiles.size() - index);
    refreshUI();
}

void ModRow::timerCallback()
{
    const auto hasValidEditor = [] (const ModContainer* tile) { return tile->hasValidEditor(); };

    // Catches what no change message reports, such as a tile whose editor has become invalid.
    if (! modViews::showsModsOf (processor, tiles) || ! std::all_of (tiles.begin(), tiles.end(), hasValidEditor))
        rebuildEditors();
}

void ModRow::paint (juce::Graphics& g)
{
    modViews::paintRackBackground (g, *this);
}

void ModRow::resized()
{
    auto contentWidth = addButtonWidth;

    for (const auto* tile : tiles)
        contentWidth += getWidthFor (*tile) + tileGap;

    // The scroll bar takes its thickness off the height only when the content is wider than the
    // row.
    const auto height = std::max (0, getHeight() - (contentWidth > getWidth() ? viewport.getScrollBarThickness() : 0));
    viewport.setBounds (getLocalBounds());
    strip.setSize (std::max (contentWidth, getWidth()), height);

    // Centres narrow content: 230 pixels in a row of 430 start at 100. Wider content makes the
    // strip just as wide, so it starts at 0.
    auto x = (strip.getWidth() - contentWidth) / 2;

    for (auto* tile : tiles)
    {
        moveTile (*tile, { x, 0, getWidthFor (*tile), height });
        // Called directly, since a sliding tile has not reached its new size yet and an unchanged
        // size triggers no layout.
        tile->resized();
        x += getWidthFor (*tile) + tileGap;
    }

    addButton.setBounds (x, 0, addButtonWidth, height);
}

std::unique_ptr<juce::Component> createModRow (InternalPlugin& processor)
{
    return std::make_unique<ModRow> (&processor);
}
} // namespace spinroll
