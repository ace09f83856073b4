/*
 * Converts JSON text into a ValueTree in three steps: a scan of the nesting depth, JUCE's parser,
 * and a recursive walk over the parsed value. The scan has to come first, since it also bounds the
 * recursion of toTree().
 */
#include "online/JsonToJuce.h"

namespace spinroll
{
namespace
{
const juce::Identifier answerType { "answer" };
const juce::Identifier itemType { "item" };
const juce::Identifier valueKey { "value" };

constexpr int maxNesting = 64;

/** JUCE's parser recurses without a limit, so a hostile answer could exhaust the stack. */
bool isNestedTooDeeply (const juce::String& json)
{
    int depth = 0;
    juce::juce_wchar openQuote = 0;
    bool isEscaped = false;

    for (const auto character : json)
    {
        // Brackets inside a text don't count, and a text ends only at the kind of quote that
        // opened it.
        if (openQuote != 0)
        {
            if (! isEscaped && character == openQuote)
                openQuote = 0;

            // A backslash that is itself escaped does not escape what follows, so a quote after
            // two backslashes closes the text.
            isEscaped = ! isEscaped && character == '\\';
        }
        else if (character == '"' || character == '\'')
        {
            openQuote = character;
        }
        else if (character == '{' || character == '[')
        {
            // 64 open brackets are accepted; the 65th rejects the answer.
            if (++depth > maxNesting)
                return true;
        }
        else if (character == '}' || character == ']')
        {
            --depth;
        }
    }

    return false;
}

bool isContainer (const juce::var& value)
{
    return value.isArray() || value.getDynamicObject() != nullptr;
}

// For example, {"id": 7, "tags": ["a", "b"]} gives a tree with the property id = 7 and a child
// "tags", which has two "item" children whose values are "a" and "b".
juce::ValueTree toTree (const juce::Identifier& type, const juce::var& value)
{
    juce::ValueTree tree (type);

    if (const auto* elements = value.getArray())
    {
        // Skipped nulls leave no gap: [5, null, 7] gives two items, so a child's index can differ
        // from the element's.
        for (const auto& element : *elements)
            if (! element.isVoid())
                tree.appendChild (toTree (itemType, element), nullptr);
    }
    else if (auto* object = value.getDynamicObject())
    {
        for (const auto& [key, member] : object->getProperties())
        {
            if (member.isVoid() || ! juce::XmlElement::isValidXmlName (key))
                continue;

            if (isContainer (member))
                tree.appendChild (toTree (key, member), nullptr);
            else
                tree.setProperty (key, member, nullptr);
        }
    }
    else
    {
        // Only a plain array element gets here, because plain members of an object are stored as
        // properties above.
        tree.setProperty (valueKey, value, nullptr);
    }

    return tree;
}
} // namespace

juce::ValueTree jsonToValueTree (const juce::String& json)
{
    juce::var parsed;

    if (isNestedTooDeeply (json) || juce::JSON::parse (json, parsed).failed() || ! isContainer (parsed))
        return {};

    return toTree (answerType, parsed);
}
} // namespace spinroll
