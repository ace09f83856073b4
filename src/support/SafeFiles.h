#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <functional>

namespace spinroll
{

inline constexpr std::array audioFileExtensions { ".wav", ".aif", ".aiff", ".flac", ".mp3" };
inline constexpr std::array imageFileExtensions { ".jpg", ".jpeg", ".png" };

/** Lets `write` fill a temporary file beside the target, and moves that into place if it returns true.
    Missing folders are created. After any failure the old file is as it was and nothing else is left behind.
*/
bool replaceFileSafely (const juce::File& target, const std::function<bool (const juce::File& temporary)>& write);

/** replaceFileSafely() for content that is written to a stream. */
bool writeFileSafely (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write);

/** Writes JUCE's binary form of the tree through writeFileSafely(). */
bool writeTreeToFile (const juce::ValueTree& tree, const juce::File& target);

bool writeXmlToFile (const juce::XmlElement& xml, const juce::File& target);

/** Reads a binary tree that came from outside. JUCE's own reader trusts the counts and the nesting that it finds;
    this one gives an invalid tree for anything truncated, oversized or malformed.
*/
juce::ValueTree readTreeFromData (const void* data, size_t size);
juce::ValueTree readTreeFromFile (const juce::File& file);

/** Parses XML that came from outside. Null when it is malformed or nested deeply enough to exhaust the stack. */
std::unique_ptr<juce::XmlElement> parseXmlSafely (const void* utf8, size_t size);
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::File& file);

/** `relativePath` below `folder`, or juce::File() when it is empty, absolute or leads out of the folder. */
juce::File getFileInside (const juce::File& folder, const juce::String& relativePath);

/** Turns a name from outside into one legal file name: no separator, never "." or "..". */
juce::String makeSafeFileName (const juce::String& name, const juce::String& fallback = "untitled");

/** Turns a path stored on Windows ("C:\Users\x.wav") into this platform's form ("/Users/x.wav"). */
juce::String cleanFilePath (const juce::String& path);

/** Keeps the letters, digits and underscores of a name, which makes it fit for a tree's type. */
juce::String toIdentifierText (const juce::String& name);

} // namespace spinroll
