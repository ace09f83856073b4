/*
 * Builds the menu of effects and acts on the choice. Two kinds of item share one result number:
 * ids in sortIds change the shared order, and the rest are handed to the slot to load. The menu is
 * asynchronous, so the slot is held weakly until the answer comes.
 */
#include "effects_host/views/EffectMenu.h"

#include "core/MySharedData.h"
#include "effects_host/PluginReferencer.h"

namespace spinroll
{
namespace
{
using List = juce::KnownPluginList;

/** A "Sort By" item's id is the first of these plus the number of its order. */
constexpr juce::Range<int> sortIds { 1000, 1101 };

constexpr std::array sortItems { std::pair ("ABC", List::sortAlphabetically),
                                 std::pair ("Category", List::sortByCategory),
                                 std::pair ("Manufacturer", List::sortByManufacturer),
                                 std::pair ("Folder", List::sortByFileSystemLocation) };
} // namespace

juce::PopupMenu createEffectMenu()
{
    const juce::SharedResourcePointer<MySharedData> sharedData;
    const auto order = PluginReferencer::getSortBy();

    juce::PopupMenu orders;

    // The tick marks the order in use, which is also the one the effects above are listed in.
    for (const auto& [name, method] : sortItems)
        orders.addItem (sortIds.getStart() + method, name, true, method == order);

    juce::PopupMenu menu;
    List::addToMenu (menu, sharedData->getEffectsList(), order);
    menu.addSeparator();
    menu.addCommandItem (&sharedData->getCommandManager(), MySharedData::managePlugins);
    menu.addSubMenu ("Sort By", orders);
    return menu;
}

void showEffectMenu (PluginReferencer& slot, juce::Component& target)
{
    createEffectMenu().showMenuAsync (
        juce::PopupMenu::Options().withTargetComponent (target).withDeletionCheck (target),
        [weakSlot = juce::WeakReference (&slot)] (int result) { myMenuCallback (result, weakSlot); });
}

void myMenuCallback (int result, PluginReferencer* slot)
{
    // The range excludes its end, so it covers 1000 to 1100. Id 1001 gives back 1, the
    // alphabetical order. Sorting needs no slot and works even if it has gone.
    if (sortIds.contains (result))
        PluginReferencer::setSortBy (static_cast<List::SortMethod> (result - sortIds.getStart()));
    else if (slot != nullptr)
        slot->loadPlugin (result, true, false);
}
} // namespace spinroll
