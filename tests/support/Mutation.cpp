/*
 * Damages raw bytes or a value tree at random. Every choice is drawn from the caller's generator,
 * so the same seed and input give the same damage.
 */
#include "support/Mutation.h"

namespace spinroll::test
{
juce::MemoryBlock mutateBytes (juce::MemoryBlock data, juce::Random& random)
{
    constexpr int headerBytes = 64;

    // One time in four the data is cut to a random shorter length, which may be 0. The check for
    // emptiness matters because nextInt needs a range above 0.
    if (random.nextInt (4) == 0 && ! data.isEmpty())
        data.setSize ((size_t) random.nextInt ((int) data.getSize()));

    for (auto count = random.nextInt (4); count > 0 && ! data.isEmpty(); --count)
    {
        const auto size = (int) data.getSize();
        // The smaller of the two sizes keeps the index inside data that is shorter than the
        // header.
        data[random.nextInt (random.nextBool() ? size : std::min (size, headerBytes))] = (char) random.nextInt (256);
    }

    return data;
}

juce::ValueTree mutateValues (const juce::ValueTree& tree, juce::Random& random)
{
    const juce::var absurdValues[] { -1,     0,         99,      INT_MAX,       INT_MIN,
                                     1.0e30, -1.0e30,   1.0e-30, std::nan (""), HUGE_VAL,
                                     "",     "../../x", "/",     juce::var() };

    juce::ValueTree mutated (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto key = tree.getPropertyName (i);
        mutated.setProperty (
            key, random.nextInt (6) == 0 ? absurdValues[random.nextInt ((int) std::size (absurdValues))] : tree[key],
            nullptr);
    }

    // A dropped child takes its whole subtree along; the others are mutated in the same way, one
    // level down.
    for (const auto& child : tree)
        if (random.nextInt (30) != 0)
            mutated.appendChild (mutateValues (child, random), nullptr);

    return mutated;
}
} // namespace spinroll::test
