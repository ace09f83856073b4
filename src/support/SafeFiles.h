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

/** True for a file that can be read without waiting: a plain file, or a link to one. False for a folder, a FIFO, a
    device or a socket, whose opening can block for ever.
*/
bool isRegularFile (const juce::File& file);

/** The content of a regular file that is not absurdly large; empty otherwise. */
juce::MemoryBlock readFileSafely (const juce::File& file);

/** Moves a file that could not be read out of the way, beside itself with ".damaged" and a number where needed, so
    that a new one can take its place without losing what the user had. The name it went to, or juce::File() when
    there was nothing to move or the move failed.
*/
juce::File keepDamagedFileAside (const juce::File& file);

/** Reads a binary tree that came from outside. JUCE's own reader trusts the counts and the nesting that it finds, and
    adds each property with a search of those before it; this one gives an invalid tree for anything truncated,
    malformed, or holding so many properties or names that reading it would hold the caller up.
*/
juce::ValueTree readTreeFromData (const void* data, size_t size);
juce::ValueTree readTreeFromFile (const juce::File& file);

/** Parses XML that came from outside. Comments are skipped, and text that is not UTF-8 is read as Latin-1, as other
    tools write it. Null when it is malformed, declares entities, or is nested deeply enough to exhaust the stack.
*/
std::unique_ptr<juce::XmlElement> parseXmlSafely (const void* utf8, size_t size);
std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::File& file);

/** The files below a folder that match a wildcard, never following a link to a folder, so that a link cannot lead the
    walk out of its folder or round in a cycle. A folder that is itself a link is not walked. The walk ends early when
    shouldStop() returns true. `whatToLookFor` takes juce::File's flags.
*/
juce::Array<juce::File> findFilesInside (const juce::File& folder, bool recursive, const juce::String& wildcard = "*",
                                         int whatToLookFor = juce::File::findFiles,
                                         const std::function<bool()>& shouldStop = {});

/** `relativePath` below `folder`, or juce::File() when it is empty, absolute or leads out of the folder. */
juce::File getFileInside (const juce::File& folder, const juce::String& relativePath);

/** Turns a name from outside into one legal file name: no separator, never "." or "..". A long one is cut, at a
    character's edge, to leave room within a file system's 255 bytes for an extension and a number; a name that is
    short enough comes back as it always has. */
juce::String makeSafeFileName (const juce::String& name, const juce::String& fallback = "untitled");

/** Turns a path stored on Windows ("C:\Users\x.wav") into this platform's form ("/Users/x.wav"). */
juce::String cleanFilePath (const juce::String& path);

/** Keeps the letters, digits and underscores of a name, which makes it fit for a tree's type. */
juce::String toIdentifierText (const juce::String& name);

} // namespace spinroll
