/*
 * Shows a chain as a row of cells that it owns, and keeps both in step. A change message from the
 * reference rebuilds the cells only if they no longer match the chain's slots. Cells set their own
 * widths; resized() places them and then sets the row's width, with isArranging stopping the
 * callbacks that this would set off. Chains are held weakly, so each use checks for null first.
 */
#include "effects_host/views/CollapsingRowUI.h"

#include "effects_host/views/EffectRowUI.h"
#include "ui/style/Palette.h"
#include "ui/widgets/SettingsWindow.h"

namespace spinroll
{
namespace
{
constexpr int gap = 2;
constexpr int scrollBarRoom = 8;
constexpr int addButtonSize = 20;
constexpr int addButtonMargin = 14;
constexpr int shortestDrag = 15;
} // namespace

CollapsingRowUI::CollapsingRowUI (EffectsReferencer* reference)
    : CollapsingRowUI (reference, reference != nullptr ? reference->getEffectsHost() : nullptr)
{
}

CollapsingRowUI::CollapsingRowUI (EffectsHost* hostToShow) : CollapsingRowUI (nullptr, hostToShow) {}

CollapsingRowUI::CollapsingRowUI (EffectsReferencer* reference, EffectsHost* hostToShow)
    : referencer (reference), hostOfReferencer (hostToShow), host (hostToShow)
{
    setName ("collapsing row");
    setMouseClickGrabsKeyboardFocus (false);
    setInterceptsMouseClicks (false, true);
    // The row itself takes no clicks, but it listens to its nested children, so mouseDrag() and
    // mouseUp() also get the events of the cells and what is in them.
    addMouseListener (this, true);

    setButtonIcon (addButton, Icon::plusIcon);
    addButton.setTooltip ("Add\nAdd another effect to this chain");
    addButton.setWantsKeyboardFocus (false);
    addButton.setColour (juce::TextButton::buttonColourId, juce::Colours::grey);
    addButton.setColour (juce::TextButton::buttonOnColourId, juce::Colours::grey);
    addButton.onClick = [this] { addSlot(); };
    addAndMakeVisible (addButton);

    if (referencer != nullptr)
        referencer->addChangeListener (this);

    rebuildRowItems();
}

CollapsingRowUI::~CollapsingRowUI()
{
    if (referencer != nullptr)
        referencer->removeChangeListener (this);

    // They show the same chain, and nothing else would close them before it goes.
    for (auto& window : tornOffWindows)
        window.deleteAndZero();

    items.clear();
}

void CollapsingRowUI::setEffectsHost (EffectsHost* hostToShow)
{
    if (hostToShow == host.get())
        return;

    host = hostToShow;
    rebuildRowItems();
}

void CollapsingRowUI::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Only a reference that now leads elsewhere changes the chain shown, so one chosen with
    // setEffectsHost() outlasts other messages.
    if (auto* referenced = referencer->getEffectsHost(); referenced != hostOfReferencer.get())
        host = hostOfReferencer = referenced;

    // A slot's row follows its plug-in by itself, and rebuilding it would end a drag on one of its knobs.
    if (! showsSlotsOfHost())
        rebuildRowItems();
}

bool CollapsingRowUI::showsSlotsOfHost() const
{
    if (host == nullptr || host.get() != hostOfItems.get())
        return false;

    int numRows = 0;

    // The count goes up only for plug-in rows, as && skips the comparison for other cells. Rows
    // must hold the chain's wrappers in slot order; a replaced wrapper, or 3 rows for 4 slots,
    // means a rebuild.
    for (auto* item : items)
        if (auto* row = dynamic_cast<PluginRow*> (item);
            row != nullptr && row->getSlot().getEffect() != host->getEffect (numRows++))
            return false;

    return numRows == host->getNumSlots();
}

void CollapsingRowUI::rebuildRowItems()
{
    if (host == nullptr)
        return;

    // Widths go to the chain that built these cells, which may not be the one about to be shown,
    // and must be saved before the cells are deleted.
    if (hostOfItems != nullptr)
        hostOfItems->saveUIState (items);

    {
        const juce::ScopedValueSetter arranging (isArranging, true);
        hostOfItems = host;
        items.clear();
        items = host->getUIArray();

        for (auto* item : items)
            addAndMakeVisible (item);
    }

    resized();
}

void CollapsingRowUI::addToUIList (std::unique_ptr<juce::Component> item)
{
    addAndMakeVisible (items.add (std::move (item)));
    resized();
}

void CollapsingRowUI::addSlot()
{
    if (host == nullptr)
        return;

    // With 3 slots this asks for index 3, one past the last; if no slot comes back the row stays
    // as it is.
    if (const auto slot = host->getPluginRef (host->getNumSlots()))
        addToUIList (slot->getEffectRowItem());
}

void CollapsingRowUI::handleAsyncUpdate()
{
    // Runs later than childrenChanged(), because a cell that removes itself may still be inside
    // its own callback. Going backwards keeps the indices still to be checked valid.
    for (int i = items.size(); --i >= 0;)
        if (items[i]->getParentComponent() != this)
            items.remove (i);

    resized();
}

void CollapsingRowUI::childBoundsChanged (juce::Component*)
{
    if (isArranging)
        return;

    // Reached when a cell changes its own size, so the new width is kept before its neighbours
    // move.
    if (hostOfItems != nullptr)
        hostOfItems->saveUIState (items);

    resized();
}

int CollapsingRowUI::getItemHeight() const
{
    const auto scrolls = getParentComponent() != nullptr && getWidth() > getParentWidth();
    // At a height of 100 a cell gets 98 pixels, or 90 when the row is wider than its parent and
    // needs a scroll bar.
    return std::max (0, getHeight() - gap - (scrolls ? scrollBarRoom : 0));
}

void CollapsingRowUI::resized()
{
    if (isArranging || getBounds().isEmpty() || items.isEmpty())
        return;

    const juce::ScopedValueSetter arranging (isArranging, true);

    // Whether the row scrolls depends on its width, and a cell's width may depend on its height.
    for (int pass = 0; pass < 2; ++pass)
    {
        auto right = 0;

        // Cells 60 and 80 wide start at 2 and 66; the button then goes to 160 and the row becomes
        // 194 wide.
        for (int i = 0; i < items.size(); ++i)
        {
            items[i]->setBounds (right + (i == 1 ? 2 * gap : gap), i == 0 ? gap : 0, items[i]->getWidth(),
                                 getItemHeight());
            right = items[i]->getRight();
        }

        addButton.setBounds (right + addButtonMargin, (getHeight() - addButtonSize) / 2, addButtonSize, addButtonSize);
        setSize (addButton.getRight() + addButtonMargin, getHeight());
    }

    repaint();
}

void CollapsingRowUI::paint (juce::Graphics& g)
{
    // A colour set on the row reaches its cells with the next paint.
    for (auto* item : items)
        copyAllExplicitColoursTo (*item);

    const auto outline =
        addButton.getBounds().expanded (10, 0).withY (1).withHeight (std::max (0, getItemHeight() - gap));
    g.setColour (findColour (Palette::panelLight));
    g.drawRoundedRectangle (outline.toFloat(), 4.0f, 1.0f);
}

void CollapsingRowUI::mouseDrag (const juce::MouseEvent& event)
{
    if (event.getDistanceFromDragStart() >= shortestDrag)
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void CollapsingRowUI::mouseUp (const juce::MouseEvent& event)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (getTopLevelComponent()->getScreenBounds().contains (event.getScreenPosition()))
        return;

    // The press must have begun on the cell itself to tear it off: for a control nested in one,
    // indexOf() gives -1.
    if (auto* row = dynamic_cast<EffectRowUI*> (event.originalComponent))
        row->getSlot().showPlugUI();
    else if (event.getDistanceFromDragStart() >= shortestDrag)
        tearOff (items.indexOf (event.originalComponent));
}

void CollapsingRowUI::tearOff (int itemIndex)
{
    auto control = host != nullptr ? host->getControlComp (itemIndex) : nullptr;

    if (control == nullptr)
        return;

    auto* window = new SettingsWindow ("Control", std::move (control));
    // The pointer turns null if the window is deleted first, so the destructor deletes only
    // windows that still exist.
    tornOffWindows.emplace_back (window);
    window->placeOnDesktop();
    window->toFront (true);
}
} // namespace spinroll
