/*
 * Checks the data that plug-in instances share, the log written on a crash, and the messages sent
 * to pad controllers. The shared object lives as long as some SharedResourcePointer refers to it,
 * so several tests prepare something first and then take a pointer to see what a new object makes
 * of it. Device listeners are tested with synchronous change messages, which need no message loop.
 */
#include "core/GenericMidiAdaptor.h"
#include "core/ProbeProcessor.h"
#include "support/Folders.h"

#include <csignal>

namespace spinroll::test
{
using Shared = juce::SharedResourcePointer<MySharedData>;

struct DeviceListener final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster* source) override { heard = source; }
    juce::ChangeBroadcaster* heard = nullptr;
};

TEST (SharedData, KeepsTheUserAcrossRunsAndKnowsAnAdministratorOnlyByTheWholeAddress)
{
    // The temporary pointer ends with this statement, and with no other holder the shared object
    // ends too. The values read below must then come from what was stored.
    Shared()->update_QM_UserData ({ "user", { { "id", 7 }, { "email", "Boss@Example.com" }, { "balance", 12 } } });

    const Shared shared;
    EXPECT_EQ (shared->getUserId(), 7);
    EXPECT_EQ (shared->getUserBalance(), 12.0);

    // The stored address has capitals and the first listed one has none, so case must not matter.
    // A mere part of the address, or an empty entry, must match nobody.
    for (const auto& [identity, isAdmin] :
         { std::pair { "boss@example.com", true }, { "example.com", false }, { "", false } })
    {
        shared->setAdministrators ({ identity });
        EXPECT_EQ (shared->isUserAdmin(), isAdmin) << identity;
    }

    shared->logout();
    // After a logout the user has no real address. Listing the placeholder as an administrator
    // must not promote everyone who is logged out.
    shared->setAdministrators ({ UserData::placeholderEmail });
    EXPECT_FALSE (shared->is_Logged_In());
    EXPECT_FALSE (shared->isUserAdmin());
}

TEST (SharedData, ListsTheInternalEffectsInOrderAndRemembersScannedPlugIns)
{
    juce::PluginDescription synth;
    synth.name = synth.fileOrIdentifier = "Synth";
    synth.isInstrument = true;
    Shared()->getKnownPlugins().addType (synth);

    const Shared shared;
    EXPECT_EQ (shared->getInstrumentsList().size(), 1);

    // Clearing drops the scanned synth, yet the internal effects are still listed afterwards.
    shared->clearPluginList();
    const auto effects = shared->getEffectsList();
    ASSERT_EQ (effects.size(), 21);
    EXPECT_EQ (effects.getFirst().name, "AutoFilter");
    EXPECT_EQ (effects.getLast().uniqueId, 54);
    EXPECT_TRUE (shared->getInstrumentsList().isEmpty());
}

TEST (SharedData, TellsADeviceListenerOfTheChangesOfAManagerMadeAfterIt)
{
    DeviceListener listener;

    const Shared shared;
    shared->addDeviceListener (&listener);
    // Null must not pass for the manager, and this is asked before the test has called
    // getDeviceManager.
    EXPECT_FALSE (shared->isDeviceManager (nullptr));

    auto& manager = shared->getDeviceManager();
    manager.sendSynchronousChangeMessage();
    EXPECT_EQ (listener.heard, &manager);
    EXPECT_TRUE (shared->isDeviceManager (listener.heard));

    shared->removeDeviceListener (&listener);
    // Reset first, since the old pointer would hide whether the removed listener was called again.
    listener.heard = nullptr;
    manager.sendSynchronousChangeMessage();
    EXPECT_EQ (listener.heard, nullptr);
}

TEST (SharedData, HandsItsDeviceListenersToTheStandalonesDevicesAndBack)
{
    // Declared first so that it outlives both the shared object and the device managers that may
    // call it.
    DeviceListener listener;

    const Shared shared;
    shared->addDeviceListener (&listener);
    auto& own = shared->getDeviceManager();
    EXPECT_FALSE (shared->showAudioSettings());

    juce::AudioDeviceManager standalone;
    auto settingsShown = 0;
    shared->useStandaloneDevices (&standalone, [&] { ++settingsShown; });
    EXPECT_EQ (&shared->getDeviceManager(), &standalone);
    // The plug-in's own manager still exists but must have lost the listener, or a standalone
    // would report changes of devices it does not use.
    own.sendSynchronousChangeMessage();
    EXPECT_EQ (listener.heard, nullptr);
    standalone.sendSynchronousChangeMessage();
    EXPECT_EQ (listener.heard, &standalone);
    EXPECT_TRUE (shared->isDeviceManager (&standalone));
    EXPECT_TRUE (shared->showAudioSettings());
    EXPECT_EQ (settingsShown, 1);

    // The standalone's manager is a local declared after shared and is destroyed before it, so the
    // devices are handed back while both exist.
    shared->useStandaloneDevices (nullptr, nullptr);
    listener.heard = nullptr;
    standalone.sendSynchronousChangeMessage();
    EXPECT_EQ (listener.heard, nullptr);
    EXPECT_FALSE (shared->showAudioSettings());
    EXPECT_EQ (&shared->getDeviceManager(), &own);
    shared->removeDeviceListener (&listener);
}

TEST (SharedData, UnpacksInstallersButNotThroughALink)
{
    const auto outside = homeFolder().getChildFile ("outside");
    const auto link = homeFolder().getChildFile ("link"), text = homeFolder().getChildFile ("text");
    ASSERT_TRUE (juce::File::createSymbolicLink (link, outside.getFullPathName(), true));
    outside.create();
    text.replaceWithText ("content");
    folders::updates().getChildFile ("old").create();

    // Writes the entries in the order given and under the names given, uncompressed. The order
    // matters for the archive below, where one name comes twice.
    const auto pack = [&] (const char* archive, std::initializer_list<std::pair<juce::File, const char*>> entries)
    {
        juce::ZipFile::Builder builder;

        for (const auto& [file, name] : entries)
            builder.addFile (file, 0, name);

        // The output stream is a temporary that closes at the end of this statement, so the
        // archive is complete on disk when the function returns.
        builder.writeToStream (*folders::perUser().getChildFile (archive).createOutputStream(), nullptr);
    };

    // The first entry makes "trap" a link to outside, and the second writes a file of the same
    // name. An unpacker that followed the link would write the text to outside.
    pack ("pack.zip", { { link, "trap" }, { text, "trap" }, { text, "Presets/new" } });
    pack ("other.ZIP", { { text, "ignored" } });
    // With the target gone, its reappearance after unpacking can only mean that something was
    // written through the link.
    outside.deleteFile();

    const Shared shared;
    EXPECT_EQ (folders::presets().getChildFile ("new").loadFileAsString(), "content");
    EXPECT_FALSE (outside.exists());
    EXPECT_FALSE (folders::perUser().getChildFile ("ignored").exists());
    EXPECT_FALSE (folders::updates().getChildFile ("old").exists());
}

TEST (CrashLog, WritesTheBacktraceAndLeavesTheSignalToTheHost)
{
#if defined(__SANITIZE_THREAD__)
    // A crash handler may do what a signal handler must not, since the process ends with it. The thread sanitiser
    // reports each such call, and it is no thread's fault.
    GTEST_SKIP() << "The crash handler runs under the other builds.";
#endif

    // Static, because a handler without captures can reach nothing local. The type is one that a
    // signal handler may portably write.
    static volatile std::sig_atomic_t hostCalls;
    hostCalls = 0;
    // The plus sign turns the lambda into the plain function pointer that std::signal takes.
    const auto hostHandler = +[] (int) { hostCalls = hostCalls + 1; };
    const auto before = std::signal (SIGSYS, hostHandler);

    {
        // A log that lives and dies without a signal must put the host's handler back and write no
        // file.
        const CrashLog unused;
    }

    std::raise (SIGSYS);
    EXPECT_EQ (hostCalls, 1);
    EXPECT_FALSE (folders::crashLog().exists());

    {
        const CrashLog log;
        // The log's handler writes the file and then passes the signal on, so the host's count
        // goes from 1 to 2.
        std::raise (SIGSYS);
    }

    EXPECT_EQ (hostCalls, 2);
    EXPECT_TRUE (folders::crashLog().loadFileAsString().contains ("\r\n"));
    std::signal (SIGSYS, before);
}

TEST (PadController, KnowsItsModelsAndLightsEachInItsOwnFormat)
{
    using Device = GenericMidiAdaptor::DeviceType;

    // A grid is 72 LEDs and a top row of 4, after a header of 6 bytes.
    const std::tuple<const char*, Device, int> cases[] {
        { "Launchpad Pro Standalone Port", Device::launchpadPro, 307 },
        { "Launchpad Pro MK3 Standalone Port", Device::launchpadProMk3, 501 },
        { "Launchpad MK2", Device::launchpadMk2, 6 + 76 * 4 },
        { "Launchpad X", Device::launchpadX, 6 + 76 * 5 },
        { "Launchpad Mini", Device::launchpadMini, 0 },
        { "Launchpad Pro MK3 LPProMK3 MIDI", Device::unsupported, 0 },
    };

    MidiParam pad ("Pad");
    pad.getParam()->setColor (juce::Colours::blue, true);

    // A size of 0 stands for no message at all. With 76 LEDs, 4 bytes each make 310 and 5 bytes
    // each make 386.
    for (const auto& [name, device, size] : cases)
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (GenericMidiAdaptor::isValidDeviceType (name), device);

        juce::MidiMessageCollector collector;
        GenericMidiAdaptor adaptor;
        // The clock message stands for what the host put in the buffer. For a pad model, and for
        // an unsupported one, it must be gone after the call even with nothing linked.
        juce::MidiBuffer out (juce::MidiMessage::midiClock());
        adaptor.setDeviceType (device);
        adaptor.processMidiOutputs (out, 512);
        EXPECT_TRUE (out.isEmpty());

        adaptor.linkParams ({ &pad });
        adaptor.linkMidiOut (&collector);
        adaptor.processMidiOutputs (out, 44100);
        // The size leaves out the bytes that open and close a system exclusive message, and it is
        // taken from the first message alone.
        EXPECT_EQ (out.isEmpty() ? 0 : (*out.begin()).getMessage().getSysExDataSize(), size);

        // 0.3 of 63 is 18.9, and the fraction is cut off, which leaves 18.
        if (device == Device::launchpadPro)
        {
            EXPECT_EQ ((*out.begin()).getMessage().getSysExData()[9], 18); // blue at 0.3 of 63
        }
    }

    // A generic controller's output belongs to the host, linked or not.
    juce::MidiMessageCollector collector;
    GenericMidiAdaptor adaptor;
    juce::MidiBuffer out (juce::MidiMessage::midiClock());
    adaptor.setDeviceType (Device::generic);
    adaptor.processMidiOutputs (out, 512);
    adaptor.linkMidiOut (&collector);
    adaptor.processMidiOutputs (out, 512);
    // The single event is the clock message from above: it survived both calls and nothing was
    // added to it.
    EXPECT_EQ (out.getNumEvents(), 1);
}

} // namespace spinroll::test
