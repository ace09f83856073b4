#include "ui/widgets/WebLink.h"

namespace spinroll
{
std::optional<juce::URL> makeSafeWebLink (const juce::String& address)
{
    const auto trimmed = address.trim();

    if (! trimmed.startsWithIgnoreCase ("http://") && ! trimmed.startsWithIgnoreCase ("https://"))
        return std::nullopt;

    const juce::String activeInShell ("\"'\\`$");
    juce::String encoded;

    for (const auto character : trimmed)
    {
        // A space becomes %20 and a double quote %22. A % passes unchanged, so an address that
        // came encoded is not encoded twice.
        if (character <= ' ' || activeInShell.containsChar (character))
            encoded << '%'
                    << juce::String::toHexString (static_cast<int> (character)).toUpperCase().paddedLeft ('0', 2);
        else
            encoded += character;
    }

    return juce::URL (encoded);
}
} // namespace spinroll
