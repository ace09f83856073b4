/*
 * Hands out numbered counters to owners and moves them when a value changes, so that a reader can
 * tell from one number whether its copy is still good. An Owner takes a slot when it is made and
 * gives it back when it ends. Holders remembers which slots share a value, and its note() moves
 * those counters, or the one for all owners when it cannot name them. The process-wide count moves
 * in either case. The list of free slots is behind a mutex, while the counting uses atomics alone.
 */
#include "core/params/ParameterChanges.h"

#include <mutex>
#include <vector>

namespace spinroll
{
namespace
{
/** The slots that no owner holds. A slot that comes back keeps its count, which only grows: a value that still names
    it costs its next owner a read too many at most. */
struct FreeSlots
{
    std::mutex lock;
    std::vector<int> given;
    int next = 0;
};

FreeSlots& freeSlots()
{
    // Made on first use, so an Owner that is itself a static object can already take a slot.
    static FreeSlots slots;
    return slots;
}
} // namespace

void ParameterChanges::noteFor (int slot) noexcept
{
    if (slot == noSlot)
        return note();

    owned[(size_t) slot].fetch_add (1, std::memory_order_release);
    count.fetch_add (1, std::memory_order_release);
}

int ParameterChanges::takeSlot()
{
    auto& slots = freeSlots();
    const std::scoped_lock guard (slots.lock);

    if (! slots.given.empty())
    {
        const auto slot = slots.given.back();
        slots.given.pop_back();
        return slot;
    }

    // Fresh numbers run from 0 to 4095 and are used only when none has been given back. After that
    // the result is noSlot, which is never given back to the list.
    return slots.next < numSlots ? slots.next++ : noSlot;
}

void ParameterChanges::giveBack (int slot)
{
    if (slot == noSlot)
        return;

    auto& slots = freeSlots();
    const std::scoped_lock guard (slots.lock);
    slots.given.push_back (slot);
}

ParameterChanges::Owner::Owner() : slot (takeSlot()) {}

ParameterChanges::Owner::~Owner()
{
    giveBack (slot);
}

void ParameterChanges::Holders::add (int slot) noexcept
{
    if (slot == noSlot || heldByMore.load())
        return;

    for (auto& holder : slots)
    {
        auto expected = noSlot;

        // A failed exchange leaves in expected what the place really holds. If another thread has
        // just put the same slot there, the last test sees it and the slot is not entered twice.
        if (holder.load() == slot || holder.compare_exchange_strong (expected, slot) || expected == slot)
            return;
    }

    // All four places hold other slots, so a fifth owner makes the value count for everybody from
    // now on. Nothing resets this.
    heldByMore = true;
}

void ParameterChanges::Holders::note() const noexcept
{
    // Places fill from the front and are never emptied, so an empty first place means that there
    // are no holders.
    const auto first = slots[0].load (std::memory_order_acquire);

    if (first == noSlot || heldByMore.load (std::memory_order_acquire))
        return ParameterChanges::note();

    owned[(size_t) first].fetch_add (1, std::memory_order_release);

    // A value held by slots 3 and 7 moves both of their counters by one, but the process-wide
    // count only once.
    for (size_t index = 1; index < slots.size(); ++index)
        if (const auto slot = slots[index].load (std::memory_order_acquire); slot != noSlot)
            owned[(size_t) slot].fetch_add (1, std::memory_order_release);

    count.fetch_add (1, std::memory_order_release);
}

} // namespace spinroll
