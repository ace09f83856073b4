#pragma once

#include <array>
#include <atomic>
#include <cstdint>

namespace spinroll
{

/** Counts, for the whole process, each change of a parameter's value or of its position, each timed point added, and
    each control bound to another value or turned round. A reader that finds the count where it was may keep what it
    read of any parameter since.

    A reader that reads only the controls of one owner (a processor's list, a strip) may watch that owner's count
    instead, which also moves for every change of a value that no owner or too many owners hold: it is spared the
    changes of the other processors' own values.

    Any thread. Read the count before the parameters that it is to vouch for: a change after that read counts again.
*/
class ParameterChanges
{
public:
    static std::uint64_t get() noexcept { return count.load (std::memory_order_acquire); }

    /** After a change that is not known to concern only some owners: it counts for all of them. */
    static void note() noexcept
    {
        unowned.fetch_add (1, std::memory_order_release);
        count.fetch_add (1, std::memory_order_release);
    }

    /** After a change of one owner's control, such as binding it or turning it round. -1 counts for every owner. */
    static void noteFor (int slot) noexcept;

    static constexpr int noSlot = -1;

    /** Gives the controls of one processor or strip a count of their own. Not on the audio thread, since making and
        ending one takes a lock. With every count in use, its readers watch the process-wide count.
    */
    class Owner
    {
    public:
        Owner();
        ~Owner();

        /** Any thread. Moves after each change of a value held by this owner's controls. */
        std::uint64_t get() const noexcept
        {
            if (slot == noSlot)
                return ParameterChanges::get();

            // Both only grow, so their sum stays put only while neither moves.
            return unowned.load (std::memory_order_acquire) + owned[(size_t) slot].load (std::memory_order_acquire);
        }

        int getSlot() const noexcept { return slot; }

    private:
        const int slot;

        Owner (const Owner&) = delete;
        Owner& operator= (const Owner&) = delete;
    };

    /** The owners whose controls hold one value. A value held by none, or by more than fit, counts for every owner. */
    class Holders
    {
    public:
        /** Not on the audio thread: a control of the owner in `slot` has taken the value. */
        void add (int slot) noexcept;

        /** After a change of the value. */
        void note() const noexcept;

    private:
        static constexpr int maxHolders = 4;

        std::array<std::atomic<int>, maxHolders> slots { noSlot, noSlot, noSlot, noSlot };
        std::atomic<bool> heldByMore { false };
    };

private:
    static constexpr int numSlots = 4096;

    static int takeSlot();
    static void giveBack (int slot);

    static inline std::atomic<std::uint64_t> count { 0 };
    static inline std::atomic<std::uint64_t> unowned { 0 }; ///< the changes that count for every owner
    static inline std::array<std::atomic<std::uint64_t>, numSlots> owned {};
};

} // namespace spinroll
