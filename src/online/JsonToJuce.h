#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace spinroll
{
/** Turns a JSON object or array into a tree of type "answer"; anything else gives an invalid tree.

    Numbers, texts and booleans become properties. A nested object or array becomes a child named after its key. The
    elements of an array are children of type "item", and a plain element is such a child's "value". Nulls are left
    out, and so are keys that XML could not hold, because answers end up in preset files.
*/
juce::ValueTree jsonToValueTree (const juce::String& json);
} // namespace spinroll
