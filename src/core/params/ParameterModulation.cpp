#include "core/params/ParameterModulation.h"

#include <juce_audio_basics/juce_audio_basics.h>

namespace spinroll
{

struct ParameterModulation::Buffers
{
    std::array<float, modBufferSize> current {};
    std::array<std::atomic<float>, modBufferSize> visual {};

    // Most parameters are never modulated, and their buffers are left alone.
    int usedLength = 0;
    int visualLength = 0;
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

    depths[(size_t) slot] = std::isfinite (depth) ? depth : 0.0f;

    for (auto known = numDepths.load(); known <= slot && ! numDepths.compare_exchange_weak (known, slot + 1);)
        continue;
}

void ParameterModulation::moveModScalar (int from, int to) noexcept
{
    const auto moveInto = [this] (int slot, float depth)
    {
        if (depth != getModScalar (slot))
            setModScalar (slot, depth);
    };

    const auto moved = getModScalar (from);
    const auto step = from < to ? 1 : -1;

    for (auto slot = from; slot != to; slot += step)
        moveInto (slot, getModScalar (slot + step));

    moveInto (to, moved);
}

void ParameterModulation::allocateModBuffer()
{
    if (buffers.load() == nullptr)
        buffers = new Buffers();
}

void ParameterModulation::clearModBuffer (int numSamples) noexcept
{
    modSum.store (0.0f, std::memory_order_relaxed);

    if (auto* b = buffers.load (std::memory_order_acquire); b != nullptr && numSamples > 0)
        std::fill_n (b->current.begin(), std::exchange (b->usedLength, 0), 0.0f);
}

void ParameterModulation::addToModBuffer (std::span<const float> values, float depth) noexcept
{
    if (auto* b = buffers.load (std::memory_order_acquire))
    {
        const auto length = juce::jmin ((int) values.size(), modBufferSize);
        juce::FloatVectorOperations::addWithMultiply (b->current.data(), values.data(), depth, length);
        b->usedLength = juce::jmax (b->usedLength, length);
    }
}

void ParameterModulation::commitVisualModulation (int numSamples) noexcept
{
    visualModSum.store (getModSum(), std::memory_order_relaxed);

    if (auto* b = buffers.load (std::memory_order_acquire))
    {
        const auto length = juce::jmax (b->visualLength, juce::jmin (numSamples, b->usedLength));

        for (size_t i = 0; i < (size_t) length; ++i)
            b->visual[i].store (b->current[i], std::memory_order_relaxed);

        b->visualLength = b->usedLength;
    }
}

std::span<const float> ParameterModulation::getModBuffer() const noexcept
{
    const auto* b = buffers.load (std::memory_order_acquire);
    return b != nullptr ? std::span<const float> (b->current) : std::span<const float>();
}

float ParameterModulation::getVisualModSample (int index) const noexcept
{
    const auto* b = buffers.load (std::memory_order_acquire);
    return b != nullptr && juce::isPositiveAndBelow (index, modBufferSize) ? b->visual[(size_t) index].load() : 0.0f;
}

} // namespace spinroll
