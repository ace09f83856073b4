/*
 * Shapes a signal with one of four fixed polynomials at a raised sample rate. setOrder() picks the
 * polynomial, prepareToPlay() builds the oversampler, and processBlock() takes the buffer up,
 * shapes it and brings it down, piece by piece. Either of the first two may come first, since an
 * order set early is just stored.
 */
#include "effects/tone/ChebyshevWaveShaper.h"

#include <span>

namespace spinroll
{
namespace
{
using Oversampling = juce::dsp::Oversampling<float>;

constexpr size_t numDoublings = 2;
constexpr int lowestOrder = 2;

/** The coefficients of x to x^5. */
using Polynomial = std::array<float, 5>;

// Indexed by order minus lowestOrder. Order 3, for instance, is 4x^3 - 3x, which turns a
// full-scale cosine into its third harmonic.
constexpr Polynomial polynomials[] {
    { 0.0f, 2.0f, 0.0f, 0.0f, 0.0f },
    { -3.0f, 0.0f, 4.0f, 0.0f, 0.0f },
    { 0.0f, -8.0f, 0.0f, 8.0f, 0.0f },
    { 5.0f, 0.0f, -20.0f, 0.0f, 16.0f },
};

// Horner's scheme with the last factor of x supplied by the multiplication in place. At order 3, x
// = 0.5 gives 0.5 * (-3 + 0.5 * (0.5 * 4)) = -1.
void shape (std::span<float> samples, const Polynomial& polynomial) noexcept
{
    const auto [c1, c2, c3, c4, c5] = polynomial;

    for (auto& x : samples)
        x *= c1 + x * (c2 + x * (c3 + x * (c4 + x * c5)));
}
} // namespace

void ChebyshevWaveShaper::prepareToPlay (int, int blockSize)
{
    const juce::ScopedLock guard (lock);
    // At least 1, because processBlock() advances by this length and would never end with 0.
    longestPiece = (size_t) std::max (1, blockSize);
    oversampler = std::make_unique<Oversampling> ((size_t) numChannels, numDoublings,
                                                  Oversampling::filterHalfBandPolyphaseIIR, true, false);
    oversampler->initProcessing (longestPiece);
}

void ChebyshevWaveShaper::setOrder (int newOrder)
{
    const juce::ScopedLock guard (lock);
    order = newOrder;
    // Drops the filter history left by the former order. The lock is taken a second time in there,
    // which a CriticalSection allows on the same thread.
    resetFilters();
}

void ChebyshevWaveShaper::resetFilters()
{
    const juce::ScopedLock guard (lock);

    if (oversampler != nullptr)
        oversampler->reset();
}

void ChebyshevWaveShaper::processBlock (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedLock guard (lock);

    if (oversampler == nullptr || ! juce::isPositiveAndBelow (order - lowestOrder, (int) std::size (polynomials)))
        return;

    // Channels beyond numChannels are left as they are.
    const auto block = juce::dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (
        0, (size_t) std::min (numChannels, buffer.getNumChannels()));

    // The oversampler has room for longestPiece samples only. Prepared for 512, a buffer of 1200
    // goes through as 512, 512 and 176.
    for (size_t start = 0; start < block.getNumSamples(); start += longestPiece)
    {
        auto piece = block.getSubBlock (start, std::min (longestPiece, block.getNumSamples() - start));
        // This block lies in the oversampler's own memory. Shaping it there is enough, as
        // processSamplesDown() reads from the same place.
        const auto oversampled = oversampler->processSamplesUp (piece);

        for (size_t channel = 0; channel < piece.getNumChannels(); ++channel)
            shape ({ oversampled.getChannelPointer (channel), oversampled.getNumSamples() },
                   polynomials[order - lowestOrder]);

        oversampler->processSamplesDown (piece);
    }
}

} // namespace spinroll
