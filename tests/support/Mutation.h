#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace spinroll::test
{
/** Cuts the data short or changes a few bytes, half of them near the start, where formats keep their sizes. */
juce::MemoryBlock mutateBytes (juce::MemoryBlock data, juce::Random& random);

/** A well-formed copy in which some values are absurd and some children are gone. */
juce::ValueTree mutateValues (const juce::ValueTree& tree, juce::Random& random);
} // namespace spinroll::test
