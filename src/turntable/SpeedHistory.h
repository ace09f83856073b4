#pragma once

#include <array>
#include <atomic>
#include <vector>

namespace spinroll
{
/** The newest speeds of a deck, written by the audio thread and copied by views. */
class SpeedHistory
{
public:
    void push (float speed) noexcept
    {
        const auto count = numPushed.load (std::memory_order_relaxed);
        speeds[count % speeds.size()].store (speed, std::memory_order_relaxed);
        numPushed.store (count + 1, std::memory_order_release);
    }

    /** Oldest first. */
    std::vector<float> copy() const
    {
        const auto end = numPushed.load (std::memory_order_acquire);
        std::vector<float> newest;

        for (auto i = end - std::min (end, length); i < end; ++i)
            newest.push_back (speeds[i % speeds.size()].load (std::memory_order_relaxed));

        return newest;
    }

private:
    static constexpr size_t length = 400;

    /** The spare room keeps the writer away from the values that are being copied. */
    std::array<std::atomic<float>, 2 * length> speeds {};
    std::atomic<size_t> numPushed { 0 };
};
} // namespace spinroll
