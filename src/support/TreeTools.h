#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <vector>

namespace spinroll
{

enum class OnClash
{
    overwrite,
    keep
};

/** Copies the source's properties into the target. Unlike copyPropertiesFrom(), it removes none. */
inline void mergeProperties (juce::ValueTree target, const juce::ValueTree& source,
                             OnClash onClash = OnClash::overwrite)
{
    for (int i = 0; i < source.getNumProperties(); ++i)
        if (const auto key = source.getPropertyName (i); onClash == OnClash::overwrite || ! target.hasProperty (key))
            target.setProperty (key, source[key], nullptr);
}

/** Puts a copy of the child at the front of the parent, in place of any children of its type. */
inline void replaceChild (juce::ValueTree parent, const juce::ValueTree& child)
{
    for (auto i = parent.getNumChildren(); --i >= 0;)
        if (parent.getChild (i).hasType (child.getType()))
            parent.removeChild (i, nullptr);

    parent.addChild (child.createCopy(), 0, nullptr);
}

/** As juce::ValueTree::isEquivalentTo(), but leaving out the children of the top level that `isLeftOut` names. */
template <typename Predicate>
bool isEquivalentApartFrom (const juce::ValueTree& a, const juce::ValueTree& b, Predicate isLeftOut)
{
    juce::ValueTree ownA (a.getType()), ownB (b.getType());
    ownA.copyPropertiesFrom (a, nullptr);
    ownB.copyPropertiesFrom (b, nullptr);

    if (! ownA.isEquivalentTo (ownB))
        return false;

    const auto keptChildren = [&] (const juce::ValueTree& tree)
    {
        std::vector<juce::ValueTree> kept;

        for (const auto& child : tree)
            if (! isLeftOut (child.getType()))
                kept.push_back (child);

        return kept;
    };

    return std::ranges::equal (keptChildren (a), keptChildren (b),
                               [] (const auto& x, const auto& y) { return x.isEquivalentTo (y); });
}

/** The tree as XML, without what XML cannot hold: arrays, objects, and names that start with a digit. */
inline std::unique_ptr<juce::XmlElement> toXmlWhereLegal (const juce::ValueTree& tree)
{
    if (! juce::XmlElement::isValidXmlName (tree.getType()))
        return {};

    juce::ValueTree legal (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto key = tree.getPropertyName (i); juce::XmlElement::isValidXmlName (key) && ! tree[key].isObject())
            legal.setProperty (key, tree[key], nullptr);

    auto xml = legal.createXml();

    for (const auto& child : tree)
        xml->addChildElement (toXmlWhereLegal (child).release());

    return xml;
}

} // namespace spinroll
