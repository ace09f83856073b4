/*
 * Holds the modulation depths of one value and gathers what the modulators add to it, as one sum
 * per block and, where buffers were allocated, sample by sample. In a block the audio thread
 * clears first, then adds, then commits a copy for display, which other threads read through
 * atomics. Two lengths record how far the buffers hold anything, so that clearing and copying
 * touch no more than that.
 */
#include "core/params/ParameterModulation.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

struct ParameterModulation::Buffers
{
    std::array<float, modBufferSize> current {};
    std::array<std::atomic<float>, modBufferSize> visual {};
};

ParameterModulation::~ParameterModulation()
{
    delete buffers.load();
}

float ParameterModulation::getModScalar (int slot) const noexcept
{
    return juce::isPositiveAndBelow (slot, maxModulators) ? depths[(size_t) slot].load (std::memory_order_relaxed)
                                                          : 0.0f;
}

void ParameterModulation::setModScalar (int slot, float depth) noexcept
{
    if (! juce::isPositiveAndBelow (slot, maxModulators))
        return;

    // A depth that is infinite or not a number would spoil any sum it is multiplied into, so it is
    // stored as 0.
    depths[(size_t) slot] = std::isfinite (depth) ? depth : 0.0f;

    // Raises the count but never lowers it: with 3 known, setting slot 5 makes it 6, and setting
    // slot 1 leaves it. A failed exchange reloads known, so a higher count from another thread
    // ends the loop.
    for (auto known = numDepths.load(); known <= slot && ! numDepths.compare_exchange_weak (known, slot + 1);)
        continue;
}

void ParameterModulation::moveModScalar (int from, int to) noexcept
{
    // Skipping equal depths keeps slots that were never set from raising the number of depths when
    // zeros are moved over zeros.
    const auto moveInto = [this] (int slot, float depth)
    {
        if (depth != getModScalar (slot))
            setModScalar (slot, depth);
    };

    // Read before the loop overwrites it. Moving 1 to 3 turns the depths a, b, c, d into a, c, d,
    // b.
    const auto moved = getModScalar (from);
    const auto step = from < to ? 1 : -1;

    for (auto slot = from; slot != to; slot += step)
        moveInto (slot, getModScalar (slot + step));

    moveInto (to, moved);
}

void ParameterModulation::allocateModBuffer()
{
    // Expects one caller at a time, as the test and the store are separate steps. The buffers then
    // stay until the destructor, so a pointer the audio thread has loaded remains valid.
    if (buffers.load() == nullptr)
        buffers = new Buffers();
}

void ParameterModulation::clearUsedModBuffer() noexcept
{
    if (auto* b = buffers.load (std::memory_order_acquire))
        std::fill_n (b->current.begin(), usedLength, 0.0f);

    usedLength = 0;
}

void ParameterModulation::addToModBuffer (std::span<const float> values, float depth) noexcept
{
    if (auto* b = buffers.load (std::memory_order_acquire))
    {
        // Values past the 2048th are dropped. The used length keeps the longest addition, so the
        // next clearing reaches all of them.
        const auto length = juce::jmin ((int) values.size(), modBufferSize);
        juce::FloatVectorOperations::addWithMultiply (b->current.data(), values.data(), depth, length);
        usedLength = juce::jmax (usedLength, length);
    }
}

void ParameterModulation::copyToVisual (int numSamples) noexcept
{
    if (auto* b = buffers.load (std::memory_order_acquire))
    {
        // Covers the length shown last time too, so that old values are overwritten. If 512
        // samples were shown and nothing was added in this block, 512 zeros are copied and the
        // visual length falls to 0.
        const auto length = juce::jmax (visualLength, juce::jmin (numSamples, usedLength));

        for (size_t i = 0; i < (size_t) length; ++i)
            b->visual[i].store (b->current[i], std::memory_order_relaxed);
    }

    visualLength = usedLength;
}

std::span<const float> ParameterModulation::getModBuffer() const noexcept
{
    const auto* b = buffers.load (std::memory_order_acquire);
    // The span covers the whole buffer, not just the used part; the rest of it is 0.
    return b != nullptr ? std::span<const float> (b->current) : std::span<const float>();
}

float ParameterModulation::getVisualModSample (int index) const noexcept
{
    const auto* b = buffers.load (std::memory_order_acquire);
    return b != nullptr && juce::isPositiveAndBelow (index, modBufferSize) ? b->visual[(size_t) index].load() : 0.0f;
}

} // namespace spinroll
