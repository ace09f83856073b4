#include "turntable/CrossfaderShape.h"

#include "support/WidePowers.h"

#include <cstring>

namespace spinroll
{
namespace
{
#if SPINROLL_WIDE_POWERS
using namespace widePowers;

SPINROLL_WIDE_POWERS_TARGET bool noneOf (FloatMask mask) noexcept
{
    using Halves = std::int64_t __attribute__ ((vector_size (16)));
    const auto halves = (Halves) mask;
    return (halves[0] | halves[1]) == 0;
}

/** The bases of getCut()'s power at four positions, in the same single-precision steps, and where they cut. */
struct Bases
{
    Floats bases;
    FloatMask cuts;
};

[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Bases basesOf (const CrossfaderShape& shape, int deckIndex,
                                                                         Floats position) noexcept
{
    const auto offset = all (shape.offset), one = all (1.0f);
    position = position < all (CrossfaderShape::endStop) ? all (0.0f) : position;
    position = position > one ? one : position;
    const auto distance = deckIndex == 0 ? position : one - position;
    const auto cuts = offset < distance;
    const auto base = cuts ? (distance - offset) / (one - offset) : all (0.0f);

    // A deck that only stops at the far end is cut fully there, and 1 to any power is 1.
    const auto cutsFully = (distance == one) & (offset == one);
    return { cutsFully ? one : base, cuts | cutsFully };
}

/** The rest of getGain() from the bases: the powers are worked out wide, the steps between them as getGain() takes
 * them. */
[[gnu::always_inline]] SPINROLL_WIDE_POWERS_TARGET inline Floats gainsOf (Floats bases, double curve) noexcept
{
    const auto cut = narrow (powOf (widen (bases), curve));
    const auto cutDb = cut * CrossfaderShape::fullCutDb;
    const auto gain = narrow (expOf (widen (cutDb * 0.05f) * ln10));
    return cut == all (0.0f) ? all (1.0f) : (cutDb > all (CrossfaderShape::fullCutDb) ? gain : all (0.0f));
}

/** Eight positions at a step, in two sets of lanes whose long chains of dependent steps overlap. */
SPINROLL_WIDE_POWERS_TARGET void getGainsWide (const CrossfaderShape& shape, int deckIndex,
                                               std::span<const float> positions, std::span<float> gains) noexcept
{
    constexpr size_t lanes = sizeof (Floats) / sizeof (float), step = 2 * lanes;
    const auto curve = (double) shape.curve;
    std::array<Floats, 2> values, results;

    for (size_t start = 0; start < positions.size(); start += step)
    {
        const auto count = std::min (step, positions.size() - start);

        // A last step short of eight positions repeats the last of them in the lanes that are left.
        if (count == step)
            std::memcpy (values.data(), positions.data() + start, sizeof (values));
        else
            for (size_t lane = 0; lane < step; ++lane)
                values[lane / lanes][lane % lanes] = positions[start + std::min (lane, count - 1)];

        const auto low = basesOf (shape, deckIndex, values[0]), high = basesOf (shape, deckIndex, values[1]);

        if (noneOf (low.cuts | high.cuts))
            results.fill (all (1.0f));
        else
            results = { gainsOf (low.bases, curve), gainsOf (high.bases, curve) };

        std::memcpy (gains.data() + start, results.data(), count * sizeof (float));
    }
}
#endif
} // namespace

void CrossfaderShape::getManyGains (int deckIndex, std::span<const float> positions,
                                    std::span<float> gains) const noexcept
{
    jassert (positions.size() == gains.size());

    if (deckIndex != 0 && deckIndex != 1)
    {
        std::ranges::fill (gains, 1.0f);
        return;
    }

#if SPINROLL_WIDE_POWERS
    if (processor::hasAvx2AndFma)
        return getGainsWide (*this, deckIndex, positions, gains);
#endif

    std::ranges::transform (positions, gains.begin(), [&] (float position) { return getGain (deckIndex, position); });
}
} // namespace spinroll
