/*
 * Puts FIFOs and outward or cyclic links where the instrument looks for ordinary files and
 * folders, and checks that starting, loading, saving and closing still come to an end. A watchdog
 * makes the FIFOs before the instrument exists and outlives it; if its time runs out first, it
 * opens their writing ends and fails the test. The folder scan has no watchdog and is held to a
 * time limit instead.
 */
#include "plugin/InstrumentRig.h"
#include "support/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace spinroll::test
{
namespace
{
/** Opens the writing end of each FIFO, again and again, once the test has not finished in time, so that a reader
    waiting on one goes on and the test fails rather than hangs.
*/
class FifoWatchdog
{
public:
    explicit FifoWatchdog (std::vector<juce::File> fifos) : files (std::move (fifos))
    {
        // The FIFOs must be in place before the watcher starts. Whatever lies at a path is deleted
        // first, because mkfifo fails on a name that is taken.
        for (const auto& file : files)
        {
            file.getParentDirectory().createDirectory();
            file.deleteRecursively();
            EXPECT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0) << file.getFullPathName();
        }

        watcher = std::thread (
            [this]
            {
                const auto deadline = juce::Time::getMillisecondCounter() + timeoutMs;

                while (! done && juce::Time::getMillisecondCounter() < deadline)
                    std::this_thread::sleep_for (std::chrono::milliseconds (10));

                fired = ! done;

                // A reader may open the same FIFO again, and wait again.
                while (! done)
                {
                    // A non-blocking open for writing fails while nobody has the FIFO open for
                    // reading, so this thread can't get stuck itself. Once it succeeds, the
                    // reader's own open returns, and the close lets it reach the end of the file.
                    for (const auto& file : files)
                        if (const int end = open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); end >= 0)
                            close (end);

                    std::this_thread::sleep_for (std::chrono::milliseconds (10));
                }
            });
    }

    ~FifoWatchdog()
    {
        // The join comes before fired is read and before the members that the thread uses are
        // destroyed.
        done = true;
        watcher.join();
        EXPECT_FALSE (fired) << "a FIFO held the instrument up";
    }

private:
    static constexpr juce::uint32 timeoutMs = 30000;

    std::vector<juce::File> files;
    std::atomic<bool> done { false }, fired { false };
    std::thread watcher;
};

juce::File userPreset (const juce::String& name)
{
    return folders::presets().getChildFile (productName).getChildFile (name + ".fx");
}
} // namespace

TEST (HostileFolders, AFifoInPlaceOfAnyFileHoldsUpNeitherTheStartNorTheEnd)
{
    // Declared ahead of the rig, so it is destroyed after it and covers the instrument's closing
    // too.
    const FifoWatchdog watchdog (
        { MySharedData::getSettingsFile (productName), folders::settings().getChildFile ("user"),
          folders::perUser().getChildFile ("plugins.xml"), folders::library().getChildFile ("Samples"),
          folders::perUser().getChildFile ("installer.zip"), userPreset ("Default") });

    InstrumentRig rig;
    rig.instrument->getPresetsList();
    rig.instrument->loadPreset ("Default", true);
    rig.waitUntilIdle();
    EXPECT_TRUE (allFinite (rig.host.render (noise (0.1))));
}

TEST (HostileFolders, AClipThatIsAFifoIsRefusedAndTheInstanceStillGoes)
{
    const auto tone = InstrumentRig::writeTone (440.0, 0.5);
    juce::MemoryBlock state;

    {
        InstrumentRig rig;
        rig.instrument->loadAudio (tone);
        rig.waitUntilIdle();
        ASSERT_GT (rig.instrument->getPlayer (0).getClipLength(), 0);
        rig.instrument->getStateInformation (state);
    }

    // The first instrument has gone by now. The FIFO takes the tone's own path, so the state is
    // restored with no ordinary file there.
    const FifoWatchdog watchdog ({ tone });
    InstrumentRig rig;
    rig.instrument->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_TRUE (rig.host.renderUntil ([&] { return ! rig.instrument->isBusy(); }));
    rig.waitUntilIdle();
    EXPECT_EQ (rig.instrument->getPlayer (0).getClipLength(), 0);
}

TEST (HostileFolders, ALinkOutOfThePresetsFolderOrInACycleEndsNoScanLate)
{
    const auto presets = userPreset ("x").getParentDirectory();
    ASSERT_TRUE (presets.getChildFile ("Pack").createDirectory());
    ASSERT_TRUE (juce::File::createSymbolicLink (presets.getChildFile ("root"), "/", true));
    // From here a scan that followed links would meet Pack/loop/Pack/loop and so on, besides the
    // whole file system under root.
    ASSERT_TRUE (juce::File::createSymbolicLink (presets.getChildFile ("Pack/loop"), presets.getFullPathName(), true));

    const auto start = juce::Time::getMillisecondCounterHiRes();

    {
        InstrumentRig rig;
        ASSERT_TRUE (rig.instrument->savePresetAs ("Mine"));
        EXPECT_TRUE (rig.instrument->getPresetsList().contains ("Mine"));
    }

    // The rig's scope has closed, so the limit of 10 s includes the instrument's end.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 10000.0);
}

} // namespace spinroll::test
