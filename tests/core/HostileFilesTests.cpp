/*
 * Puts damaged, oversized or forged files and states before the code that reads them, and checks
 * that they are refused quickly or kept aside unchanged, while good ones still read. The helpers
 * build the input and fetch the results. The tests on files write them first and then create the
 * shared data or a master processor, so the file has to be in place before that. A Shared is a
 * counted pointer: once the last one goes, the next creates the data afresh, so one test can go
 * through several starts.
 */
#include "core/ProbeProcessor.h"
#include "effects_host/QM_PluginFormatManager.h"
#include "online/LibraryManager.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"

namespace spinroll::test
{
namespace
{
using Shared = juce::SharedResourcePointer<MySharedData>;

/** A tree in JUCE's binary form with `count` integer properties on each of `nodes` nodes, named from `names` names. */
juce::MemoryBlock treeData (int nodes, int count, int names)
{
    // JUCE writes a node as its type, its number of properties, the names with their values, and
    // then its number of children. writeNode() stops before that last number, which is nodes - 1
    // for the root and 0 for each child.
    juce::MemoryOutputStream out;

    const auto writeNode = [&] (const juce::String& type)
    {
        out.writeString (type);
        out.writeCompressedInt (count);

        for (int i = 0; i < count; ++i)
        {
            // Names repeat after `names` properties: with one name each property is p0, and with
            // as many names as properties none occurs twice.
            out.writeString ("p" + juce::String (i % names));
            juce::var (i).writeToStream (out);
        }
    };

    writeNode ("Probe1");
    out.writeCompressedInt (nodes - 1);

    for (int node = 1; node < nodes; ++node)
    {
        writeNode ("child");
        out.writeCompressedInt (0);
    }

    return out.getMemoryBlock();
}

template <typename Work>
double secondsFor (Work&& work)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    work();
    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

juce::MemoryBlock contentOf (const juce::File& file)
{
    // A file that does not exist leaves the block empty, so a comparison with real content fails.
    juce::MemoryBlock content;
    file.loadFileAsData (content);
    return content;
}

juce::PluginDescription externalPlugin (const juce::String& name)
{
    juce::PluginDescription description;
    description.name = description.descriptiveName = name;
    description.fileOrIdentifier = "/plugins/" + name + ".vst3";
    description.pluginFormatName = "VST3";
    description.manufacturerName = "Elsewhere";
    // The id follows from the name, so that plugins with different names count as different
    // entries in a list.
    description.uniqueId = name.hashCode();
    return description;
}

std::string replaceAll (std::string text, std::string_view from, std::string_view to)
{
    // The search goes on behind the inserted text. One caller replaces "<PLUGIN" by a comment
    // followed by "<PLUGIN", which would be found again without end if the search resumed at the
    // same place.
    for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
        text.replace (at, from.size(), to);

    return text;
}

juce::String listedNames()
{
    juce::StringArray names;

    for (const auto& type : Shared()->getKnownPlugins().getTypes())
        names.add (type.name);

    return names.joinIntoString (",");
}
} // namespace

TEST (HostileFiles, ATreeOfVeryManyPropertiesIsRefusedAtOnceAndARealOneStillReads)
{
    // The accepted library holds 50000 times 12 = 600000 properties, more than the 100000 of a
    // refused single node. A limit on the total alone could therefore not tell these cases apart.
    const struct
    {
        const char* what;
        int nodes, properties, names;
        bool reads;
    } cases[] {
        { "a million properties", 1, 1000000, 1000000, false },
        { "a million properties of one name", 1, 1000000, 1, false },
        { "a hundred thousand, once each", 1, 100000, 100000, false },
        { "a thousand nodes of four thousand", 1000, 4000, 4000, false },
        { "a large library", 50000, 12, 12, true },
        { "a wide node", 1, 3000, 3000, true },
    };

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitised build reads a real tree some five to twenty times slower; the refusals stay as quick.
    constexpr double moment = 20.0;
#else
    constexpr double moment = 1.0;
#endif

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.what);
        const auto data = treeData (each.nodes, each.properties, each.names);
        juce::ValueTree tree;

        EXPECT_LT (secondsFor ([&] { tree = readTreeFromData (data.getData(), data.getSize()); }),
                   each.reads ? moment : 1.0);
        EXPECT_EQ (tree.isValid(), each.reads);

        if (each.reads)
        {
            // A repeated name sets the same property again, so a node ends up with no more
            // properties than there are names.
            EXPECT_EQ (tree.getNumProperties(), std::min (each.properties, each.names));
        }
    }

    juce::MemoryOutputStream xml;
    xml << "<Probe1 ";

    for (int i = 0; i < 1000000; ++i)
        xml << "p" << i << "=\"1\" ";

    xml << "/>";
    // The header of a genuine state, eight bytes with the text's length in the last four, makes
    // the forged one look like JUCE's own.
    juce::MemoryBlock xmlState;
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Probe1"), xmlState);
    xmlState.setSize (8); // the header, whose length is set below
    xmlState.append (xml.getData(), xml.getDataSize());
    // Appends the zero byte that ends the text. The length written next does not count it.
    xmlState.append ("", 1);
    const auto length = juce::ByteOrder::swapIfBigEndian ((juce::uint32) xml.getDataSize());
    xmlState.copyFrom (&length, 4, sizeof (length));

    ProbeProcessor processor;

    for (const auto& forged : { treeData (1, 1000000, 1000000), xmlState })
    {
        EXPECT_LT (secondsFor ([&] { processor.setStateInformation (forged.getData(), (int) forged.getSize()); }), 1.0);
        EXPECT_FALSE (processor.isBusy());
    }
}

TEST (HostileFiles, APluginListWithCommentsOrLatinTextIsReadAndAnUnreadableOneIsKeptAside)
{
    const auto file = folders::perUser().getChildFile ("plugins.xml");
    ASSERT_TRUE (folders::perUser().createDirectory());
    juce::KnownPluginList list;
    list.addType (externalPlugin ("Bass Synth"));
    // The cases start from a list that JUCE wrote itself, so each differs from a good file in one
    // respect only.
    const auto xml = list.createXml()->toString().toStdString();

    const struct
    {
        const char* what;
        std::string content;
        const char* listed;
    } cases[] {
        { "comments", replaceAll (xml, "<PLUGIN", "<!-- mine, <b>kept</b> --><PLUGIN"), "Bass Synth" },
        { "a Latin-1 name", replaceAll (xml, "Bass Synth", "Bass Synth\xe9"), "Bass Synth\xc3\xa9" },
        { "a list twenty bytes short", xml.substr (0, xml.size() - 20), nullptr },
        { "no list at all", "<other/>", nullptr },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE (each.what);
        file.replaceWithData (each.content.data(), each.content.size());
        const auto aside = file.getSiblingFile ("plugins.xml.damaged");
        // A copy from the case before would otherwise satisfy the check for this one.
        aside.deleteFile();

        {
            // The shared data goes at the end of this block, so the files are examined after its
            // whole life, shutdown included.
            const Shared shared;
            deliverMessages();
            // The count is 21 without the file's entry, and the one plugin that it lists makes 22.
            EXPECT_EQ (shared->getKnownPlugins().getNumTypes(), each.listed != nullptr ? 22 : 21);

            if (each.listed != nullptr)
            {
                EXPECT_TRUE (listedNames().contains (juce::String::fromUTF8 (each.listed)));
            }
        }

        EXPECT_EQ (aside.existsAsFile(), each.listed == nullptr);

        if (each.listed == nullptr)
        {
            EXPECT_EQ (contentOf (aside), juce::MemoryBlock (each.content.data(), each.content.size()));
        }

        // Even where the old file was set aside, a readable one stands in its place afterwards.
        EXPECT_NE (parseXmlSafely (file), nullptr);
    }
}

TEST (HostileFiles, ADamagedUserRecordOrLibraryIndexIsKeptAside)
{
    const juce::MemoryBlock damaged ("not a tree", 10);

    for (const auto& file : { folders::settings().getChildFile ("user"), folders::library().getChildFile ("Samples") })
    {
        SCOPED_TRACE (file.getFileName());
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));

        {
            ProbeProcessor master (true);
            // Saving writes the library anew, so the damaged bytes survive only if they were
            // copied aside before.
            master.shared->getLibrary().save();
        }

        EXPECT_EQ (contentOf (file.getSiblingFile (file.getFileName() + ".damaged")), damaged);
    }
}

TEST (HostileFiles, AnInstallerIsUnpackedOnceAndOneThatWouldFillTheDiskIsRefused)
{
    const auto text = homeFolder().getChildFile ("text");
    text.replaceWithText ("from the installer");

    const auto pack = [&] (const char* archive, const char* name, juce::InputStream* content)
    {
        juce::ZipFile::Builder builder;

        // The builder takes ownership of a stream. Both it and the output stream end with this
        // function, so the archive is complete on disk before a test goes on.
        if (content != nullptr)
            builder.addEntry (content, 9, name, {});
        else
            builder.addFile (text, 0, name);

        folders::perUser().createDirectory();
        auto out = folders::perUser().getChildFile (archive).createOutputStream();
        builder.writeToStream (*out, nullptr);
    };

    const auto preset = folders::presets().getChildFile ("mine.fx");
    pack ("pack.zip", "Presets/mine.fx", nullptr);
    Shared()->getUserData();
    EXPECT_EQ (preset.loadFileAsString(), "from the installer");
    EXPECT_FALSE (folders::perUser().getChildFile ("pack.zip").exists());

    // A second start must leave the user's change alone, which it would not if the archive were
    // unpacked again.
    preset.replaceWithText ("saved by the user");
    Shared()->getUserData();
    EXPECT_EQ (preset.loadFileAsString(), "saved by the user");

    // Thirty-two megabytes of zeros pack into some thirty kilobytes.
    juce::MemoryBlock zeros (32 << 20, true);
    // The stream reads `zeros` without copying it, so the block has to outlive this call.
    pack ("bomb.zip", "Presets/huge", new juce::MemoryInputStream (zeros, false));
    const auto bomb = folders::perUser().getChildFile ("bomb.zip");
    // The archive must really be small, under a megabyte for thirty-two, or the refusal could be
    // explained by its own size.
    ASSERT_LT (bomb.getSize(), 1 << 20);

    Shared()->getUserData();
    EXPECT_FALSE (folders::presets().getChildFile ("huge").exists());
    EXPECT_TRUE (bomb.existsAsFile());
}

TEST (HostileFiles, EmptyingTheUpdatesFolderFollowsNoLink)
{
    const auto outside = homeFolder().getChildFile ("outside");
    const auto kept = outside.getChildFile ("kept");
    ASSERT_TRUE (kept.create());
    ASSERT_TRUE (folders::perUser().createDirectory());
    // The updates folder is itself the link here, so deleting through it would remove the file in
    // the other folder.
    ASSERT_TRUE (juce::File::createSymbolicLink (folders::updates(), outside.getFullPathName(), true));

    Shared()->getUserData();
    EXPECT_TRUE (kept.existsAsFile());
}

TEST (HostileFiles, TheProductNeverHostsItself)
{
    auto itself = externalPlugin (productName);
    itself.manufacturerName = folders::makerName;
    juce::String error;

    EXPECT_EQ (QM_PluginFormatManager().createPluginInstance (itself, error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());

    const Shared shared;
    // The entry goes straight into the list this time, past the check on creating an instance.
    // "Other" shows that additions do arrive, so the absence of the first one means something.
    shared->getKnownPlugins().addType (itself);
    shared->getKnownPlugins().addType (externalPlugin ("Other"));
    deliverMessages();

    EXPECT_FALSE (listedNames().contains (productName));
    EXPECT_TRUE (listedNames().contains ("Other"));
    EXPECT_FALSE (folders::perUser().getChildFile ("plugins.xml").loadFileAsString().contains (productName));
}

} // namespace spinroll::test
