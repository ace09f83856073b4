#include "support/SafeFiles.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_set>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace spinroll
{
namespace
{
constexpr int maxNesting = 200;
constexpr juce::int64 maxFileBytes = 1 << 30;

// JUCE adds each property of a tree node after a search of the ones before it, and pools every name in a sorted array,
// so the cost of a read grows with the square of both. Real trees have dozens of properties per node and a few hundred
// names; these bounds keep a forged one to some tens of milliseconds. Nodes with few properties cost little each, so
// that a library of a million small entries still reads.
constexpr size_t fewProperties = 64;
constexpr size_t maxSquaredProperties = size_t { 1 } << 26;
constexpr size_t maxDistinctNames = 20000;

/** Strict UTF-8: JUCE 8's own test takes a lead byte without its continuation bytes, as in a Latin-1 "\xe9\"". */
bool isUtf8 (std::string_view text)
{
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char> (text[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x6  ? 2
                              : (lead >> 4) == 0xe  ? 3
                              : (lead >> 3) == 0x1e ? 4
                                                    : 0;

        if (length == 0 || i + length > text.size())
            return false;

        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char> (text[i + k]) & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}

/** Walks JUCE's binary tree format without building anything, to see whether it holds what its counts promise. */
class TreeChecker
{
public:
    explicit TreeChecker (std::string_view data) : rest (data) {}

    bool skipTree (int depth)
    {
        return depth < maxNesting && skipName() && skipProperties (depth)
               && skipList ([&] { return skipTree (depth + 1); });
    }

private:
    enum Marker
    {
        intMarker = 1,
        trueMarker,
        falseMarker,
        doubleMarker,
        stringMarker,
        int64Marker,
        arrayMarker
    };

    std::optional<std::string_view> take (size_t size)
    {
        if (size > rest.size())
            return {};

        const auto taken = rest.substr (0, size);
        rest.remove_prefix (size);
        return taken;
    }

    std::optional<size_t> readCount()
    {
        const auto header = take (1);
        const auto width = header ? (size_t) (juce::uint8) header->front() : 0;
        const auto bytes = header && width <= sizeof (int) ? take (width) : std::nullopt;

        if (! bytes)
            return {};

        size_t count = 0;

        for (auto byte = bytes->rbegin(); byte != bytes->rend(); ++byte)
            count = (count << 8) | (juce::uint8) *byte;

        return count <= rest.size() ? std::optional (count) : std::nullopt;
    }

    template <typename SkipItem>
    bool skipList (SkipItem&& skipItem, size_t largestCount = std::numeric_limits<size_t>::max())
    {
        const auto count = readCount();

        if (! count || *count > largestCount)
            return false;

        for (size_t i = 0; i < *count; ++i)
            if (! skipItem())
                return false;

        return true;
    }

    /** A node's properties are counted before they are walked, so that a forged count is refused at once. */
    bool skipProperties (int depth)
    {
        const auto allowance = maxSquaredProperties - squaredProperties;
        const auto largestCount = std::max (fewProperties, (size_t) std::sqrt ((double) allowance));
        size_t count = 0;

        const auto skipped = skipList (
            [&]
            {
                ++count;
                return skipName() && skipValue (depth);
            },
            largestCount);

        if (count > fewProperties)
            squaredProperties += count * count;

        return skipped && squaredProperties <= maxSquaredProperties;
    }

    bool skipName()
    {
        const auto length = rest.find ('\0');

        if (length == 0 || length == std::string_view::npos)
            return false;

        const auto name = take (length + 1)->substr (0, length);
        return isUtf8 (name) && (names->insert (name).second ? names->size() <= maxDistinctNames : true);
    }

    bool skipValue (int depth)
    {
        const auto size = readCount();

        if (! size || *size == 0)
            return size.has_value();

        const auto marker = take (1)->front();
        const auto body = *take (*size - 1);

        switch (marker)
        {
            case intMarker: return body.size() == sizeof (int);
            case trueMarker:
            case falseMarker: return body.empty();
            case doubleMarker:
            case int64Marker: return body.size() == sizeof (double);
            case stringMarker: return body.empty() || isUtf8 (body);
            case arrayMarker: return isArray (body, depth + 1);
            default: return true;
        }
    }

    bool isArray (std::string_view body, int depth)
    {
        TreeChecker items (body, *names);
        return depth < maxNesting && items.skipList ([&] { return items.skipValue (depth); }) && items.rest.empty();
    }

    TreeChecker (std::string_view data, std::unordered_set<std::string_view>& namesSeen)
        : rest (data), names (&namesSeen)
    {
    }

    std::string_view rest;
    std::unordered_set<std::string_view> ownNames;
    std::unordered_set<std::string_view>* names = &ownNames;
    size_t squaredProperties = 0;
};

/** False for XML nested too deeply, or with more distinct names than reading it in a moment allows. Errs on the deep
    side: only an end tag or an empty-element mark outside quotes closes a level.
*/
bool isHarmlessXml (std::string_view text)
{
    int depth = 0;
    bool inTag = false;
    char quote = 0;
    std::unordered_set<std::string_view> names;

    const auto isNameEnd = [] (char c) { return juce::CharacterFunctions::isWhitespace (c) || c == '/' || c == '>'; };

    // Tags and attributes are named with pooled identifiers, as a tree's properties are.
    const auto addName = [&] (size_t start, size_t end)
    { return ! names.insert (text.substr (start, end - start)).second || names.size() <= maxDistinctNames; };

    const auto addAttributeNameBefore = [&] (size_t equals)
    {
        auto end = equals;

        while (end > 0 && juce::CharacterFunctions::isWhitespace (text[end - 1]))
            --end;

        auto start = end;

        while (start > 0 && ! isNameEnd (text[start - 1]) && text[start - 1] != '"' && text[start - 1] != '\'')
            --start;

        return addName (start, end);
    };

    const auto addTagNameAfter = [&] (size_t open)
    {
        auto end = open + 1;

        while (end < text.size() && ! isNameEnd (text[end]))
            ++end;

        return addName (open + 1, end);
    };

    // Whatever lies inside these is text, and the parser skips it whole.
    const auto skipSection = [&] (size_t& i, std::string_view opening, std::string_view closing)
    {
        if (inTag || quote != 0 || text.substr (i, opening.size()) != opening)
            return false;

        const auto end = text.find (closing, i + opening.size());
        i = end == std::string_view::npos ? text.size() : end + closing.size() - 1;
        return true;
    };

    for (size_t i = 0; i + 1 < text.size() && depth < maxNesting; ++i)
    {
        if (skipSection (i, "<!--", "-->") || skipSection (i, "<![CDATA[", "]]>"))
            continue;

        const auto c = text[i], next = text[i + 1];

        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (inTag && (c == '"' || c == '\''))
            quote = c;
        else if ((inTag && c == '/' && next == '>') || (c == '<' && next == '/'))
            depth = juce::jmax (0, depth - 1);
        else if (c == '>')
            inTag = false;
        else if (c == '<' && next == '!')
            return false; // A declaration can bring entities, which can expand without bound.
        else if (inTag && c == '=' && ! addAttributeNameBefore (i))
            return false;
        else if (c == '<' && next != '?')
        {
            inTag = true;
            ++depth;

            if (! addTagNameAfter (i))
                return false;
        }
    }

    return depth < maxNesting;
}

/** XML's text as UTF-8, up to any null: a byte-order mark is followed, and bytes that are not UTF-8 are taken as
    Latin-1.
*/
std::string toUtf8Text (std::string_view bytes)
{
    const auto startsWith = [&] (std::initializer_list<unsigned char> mark)
    { return bytes.size() >= mark.size() && std::equal (mark.begin(), mark.end(), bytes.begin()); };

    if (startsWith ({ 0xfe, 0xff }) || startsWith ({ 0xff, 0xfe }))
        return juce::String::createStringFromData (bytes.data(), (int) bytes.size()).toStdString();

    bytes = bytes.substr (0, bytes.find ('\0'));

    if (startsWith ({ 0xef, 0xbb, 0xbf }))
        bytes.remove_prefix (3);

    if (isUtf8 (bytes))
        return std::string (bytes);

    std::string text;
    text.reserve (bytes.size() * 2);

    for (const auto byte : bytes)
    {
        if (const auto code = (unsigned char) byte; code < 0x80)
            text += byte;
        else
            text += { (char) (0xc0 | (code >> 6)), (char) (0x80 | (code & 0x3f)) };
    }

    return text;
}
} // namespace

bool isRegularFile (const juce::File& file)
{
#if JUCE_WINDOWS
    return file.existsAsFile();
#else
    struct stat info
    {
    };
    return file != juce::File() && stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#endif
}

juce::MemoryBlock readFileSafely (const juce::File& file)
{
    juce::MemoryBlock data;

    if (isRegularFile (file) && file.getSize() < maxFileBytes)
        file.loadFileAsData (data);

    return data;
}

juce::File keepDamagedFileAside (const juce::File& file)
{
    if (! file.existsAsFile() || file.getSize() == 0)
        return {};

    const auto aside = file.getSiblingFile (file.getFileName() + ".damaged").getNonexistentSibling (false);
    return file.moveFileTo (aside) ? aside : juce::File();
}

bool replaceFileSafely (const juce::File& target, const std::function<bool (const juce::File&)>& write)
{
    if (target == juce::File() || target.isDirectory() || ! target.getParentDirectory().createDirectory())
        return false;

    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    // A rename within one folder replaces the target in a single step.
    return write (temporary.getFile()) && temporary.getFile().existsAsFile()
           && std::rename (temporary.getFile().getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8())
                  == 0;
}

bool writeFileSafely (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    const auto writeStream = [&] (const juce::File& temporary)
    {
        juce::FileOutputStream stream (temporary);

        if (! stream.openedOk() || ! write (stream))
            return false;

        const auto length = stream.getPosition();
        stream.flush();
        return stream.getStatus().wasOk() && temporary.getSize() >= length;
    };

    return replaceFileSafely (target, writeStream);
}

bool writeTreeToFile (const juce::ValueTree& tree, const juce::File& target)
{
    juce::MemoryOutputStream data;
    tree.writeToStream (data);
    return writeFileSafely (target, [&] (auto& stream) { return stream.write (data.getData(), data.getDataSize()); });
}

bool writeXmlToFile (const juce::XmlElement& xml, const juce::File& target)
{
    return writeFileSafely (target,
                            [&] (auto& stream) { return stream.writeText (xml.toString(), false, false, nullptr); });
}

juce::ValueTree readTreeFromData (const void* data, size_t size)
{
    if (data == nullptr || ! TreeChecker ({ static_cast<const char*> (data), size }).skipTree (0))
        return {};

    return juce::ValueTree::readFromData (data, size);
}

juce::ValueTree readTreeFromFile (const juce::File& file)
{
    const auto data = readFileSafely (file);
    return readTreeFromData (data.getData(), data.getSize());
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const void* utf8, size_t size)
{
    if (utf8 == nullptr || size == 0)
        return {};

    const auto text = toUtf8Text ({ static_cast<const char*> (utf8), size });

    if (text.empty() || ! isHarmlessXml (text))
        return {};

    return juce::parseXML (juce::String::fromUTF8 (text.data(), (int) text.size()));
}

std::unique_ptr<juce::XmlElement> parseXmlSafely (const juce::File& file)
{
    const auto data = readFileSafely (file);
    return parseXmlSafely (data.getData(), data.getSize());
}

juce::Array<juce::File> findFilesInside (const juce::File& folder, bool recursive, const juce::String& wildcard,
                                         int whatToLookFor, const std::function<bool()>& shouldStop)
{
    juce::Array<juce::File> found;

    if (folder.isSymbolicLink() || ! folder.isDirectory())
        return found;

    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, recursive, wildcard, whatToLookFor, juce::File::FollowSymlinks::no))
    {
        if (shouldStop != nullptr && shouldStop())
            break;

        found.add (entry.getFile());
    }

    return found;
}

juce::File getFileInside (const juce::File& folder, const juce::String& relativePath)
{
    const auto path = relativePath.replaceCharacter ('\\', '/');

    if (path.isEmpty() || juce::File::isAbsolutePath (path)
        || juce::StringArray::fromTokens (path, "/", {}).contains (".."))
        return {};

    const auto file = folder.getChildFile (path);
    return file.isAChildOf (folder) ? file : juce::File();
}

namespace
{
/** A file system takes names of up to 255 bytes. The rest is room for an extension, a number that keeps two names
    apart, and what marks the temporary file that a safe write goes through: ".Take (12)_temp1a2b3c4d.settings". */
constexpr size_t longestFileNameBytes = 255 - 40;

/** The name's first characters that fit into so many bytes of UTF-8, never cutting one. */
juce::String cutToBytes (const juce::String& name, size_t maxBytes)
{
    if (name.getNumBytesAsUTF8() <= maxBytes)
        return name;

    const auto start = name.toUTF8();
    auto end = start;

    for (size_t bytes = 0; ! end.isEmpty();)
    {
        bytes += juce::CharPointer_UTF8::getBytesRequiredFor (*end);

        if (bytes > maxBytes)
            break;

        ++end;
    }

    return juce::String (start, end);
}
} // namespace

juce::String makeSafeFileName (const juce::String& name, const juce::String& fallback)
{
    // A leading dot would hide the file or climb a level, and JUCE reads a leading tilde as a home folder. JUCE caps a
    // name in characters, which in another script may take three or four bytes each.
    const auto legal = juce::File::createLegalFileName (name).trimCharactersAtStart (".~ \t\r\n").trimEnd();
    const auto cut = cutToBytes (legal, longestFileNameBytes).trimEnd();
    return cut.isEmpty() ? fallback : cut;
}

juce::String cleanFilePath (const juce::String& path)
{
    if (! path.containsChar ('\\'))
        return path;

    const juce::String separator (juce::File::getSeparatorString());
    const auto cleaned = path.replace ("\\", separator);
    return cleaned.startsWith ("C:") ? cleaned.replace ("C:" + separator, separator) : cleaned;
}

juce::String toIdentifierText (const juce::String& name)
{
    return name.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}

} // namespace spinroll
