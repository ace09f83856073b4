#pragma once

#include <array>
#include <atomic>
#include <span>

namespace spinroll
{

/** How deeply each modulator of a processor drives one value, and what they added to it in this block.
    Everything is in normalised units: 1 is the parameter's whole travel.
*/
class ParameterModulation
{
public:
    static constexpr int maxModulators = 128;
    static constexpr int modBufferSize = 2048;

    ParameterModulation() = default;
    ~ParameterModulation();

    /** Any thread. 0 for a slot that was never set. */
    float getModScalar (int slot) const noexcept;
    void setModScalar (int slot, float depth) noexcept;

    /** One more than the highest slot that was ever set. */
    int getNumModScalars() const noexcept { return numDepths.load (std::memory_order_relaxed); }

    /** Takes the depth out of one slot and puts it in at another; those in between close up. */
    void moveModScalar (int from, int to) noexcept;

    /** Makes room for per-sample modulation, which only the master's parameters get. */
    void allocateModBuffer();

    /** Audio thread. A value that no modulator moves passes through these two in a couple of steps, since every
        processor calls them for all of its parameters in every block.
    */
    void clearModBuffer (int numSamples) noexcept
    {
        modSum.store (0.0f, std::memory_order_relaxed);

        if (usedLength > 0 && numSamples > 0)
            clearUsedModBuffer();
    }

    void commitVisualModulation (int numSamples) noexcept
    {
        visualModSum.store (getModSum(), std::memory_order_relaxed);

        if (usedLength > 0 || visualLength > 0)
            copyToVisual (numSamples);
    }

    /** Audio thread. */
    void addToModBuffer (std::span<const float> values, float depth) noexcept;
    void addToModSum (float amount) noexcept { modSum.store (getModSum() + amount, std::memory_order_relaxed); }
    std::span<const float> getModBuffer() const noexcept;

    /** Any thread. */
    float getModSum() const noexcept { return modSum.load (std::memory_order_relaxed); }
    float getVisualModSum() const noexcept { return visualModSum.load (std::memory_order_relaxed); }
    float getVisualModSample (int index) const noexcept;

private:
    struct Buffers;

    void clearUsedModBuffer() noexcept;
    void copyToVisual (int numSamples) noexcept;

    std::array<std::atomic<float>, maxModulators> depths {};
    std::atomic<int> numDepths { 0 };
    std::atomic<float> modSum { 0.0f };
    std::atomic<float> visualModSum { 0.0f };
    std::atomic<Buffers*> buffers { nullptr };

    // The audio thread's: how much of each buffer holds other than 0. Most parameters are never modulated, and their
    // buffers are left alone.
    int usedLength = 0;
    int visualLength = 0;
};

} // namespace spinroll
