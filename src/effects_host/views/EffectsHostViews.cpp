/*
 * Builds the cells of a chain's row and carries their widths and chosen controls over from one set
 * of cells to the next. The cells are made afresh by getUIArray, which then applies what
 * saveUIState last put into uiState. Both sides find a cell by its index, so the order of the
 * cells is part of the saved state.
 */
#include "effects_host/EffectsHost.h"
#include "effects_host/views/ControlsContainer.h"
#include "effects_host/views/EffectRowUI.h"

namespace spinroll
{
namespace
{
/** The cells of a plain chain's row. */
enum Cell
{
    // These values are indices into the row and end up in the saved keys, so reordering them would
    // give old state to other cells.
    mixCell,
    controlsCell,
    firstSlotCell
};

juce::Identifier getWidthKey (int cell)
{
    return "width" + juce::String (cell);
}

juce::Identifier getControlKey (int cell)
{
    return "controlName" + juce::String (cell);
}
} // namespace

class EffectsHost::EffectsMixUI : public ColorShiftingComponent
{
public:
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::green); }
};

std::unique_ptr<juce::Component> EffectsHost::createControlWithName (const juce::String& name)
{
    // An unknown name has index -1 and gives null.
    const auto index = getListOfControls().indexOf (name);
    return index >= 0 ? createCustomControl (index) : nullptr;
}

std::unique_ptr<juce::Component> EffectsHost::getControlComp (int index)
{
    if (index == mixCell)
        return std::make_unique<EffectsMixUI>();

    if (index == controlsCell)
        return std::make_unique<ControlsContainer> (this);

    // Index 2 is slot 0. Null past the last slot is what ends the loop in buildUIArray.
    auto* slot = getSlot (index - firstSlotCell);
    return slot != nullptr ? slot->getEffectRowItem() : nullptr;
}

EffectsHost::Cells EffectsHost::buildUIArray()
{
    Cells cells;

    // The current size is the index of the next cell, so cells are made in order without gaps.
    while (auto cell = getControlComp (cells.size()))
        cells.add (std::move (cell));

    return cells;
}

EffectsHost::Cells EffectsHost::getUIArray()
{
    auto cells = buildUIArray();
    reloadUIState (cells);
    return cells;
}

void EffectsHost::saveUIState (const Cells& cells)
{
    for (int i = 0; i < cells.size() && cells[i] != nullptr; ++i)
    {
        uiState.setProperty (getWidthKey (i), cells[i]->getWidth(), nullptr);

        // Only a container has a control to restore, and its name is the key for finding that
        // control again.
        if (dynamic_cast<ControlsContainer*> (cells[i]) != nullptr)
            uiState.setProperty (getControlKey (i), cells[i]->getName(), nullptr);
    }
}

void EffectsHost::reloadUIState (const Cells& cells)
{
    for (int i = 0; i < cells.size() && cells[i] != nullptr; ++i)
    {
        // The width comes first: a control that is shown then sizes its container to itself.
        cells[i]->setSize (uiState.getProperty (getWidthKey (i), cells[i]->getWidth()), cells[i]->getHeight());

        if (auto* container = dynamic_cast<ControlsContainer*> (cells[i]);
            container != nullptr && uiState.hasProperty (getControlKey (i)))
            container->setControlToView (uiState[getControlKey (i)].toString());
    }
}
} // namespace spinroll
