#pragma once

#include <juce_data_structures/juce_data_structures.h>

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
