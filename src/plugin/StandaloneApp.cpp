// The standalone's application, built into the standalone alone: the instrument in a window of its own. Two of them
// would read and write the same settings and sets, and the one that quit last would undo the other's work, so a second
// launch brings the running one to the front and ends without touching anything.

#include "support/Folders.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace spinroll
{
namespace
{
/** Lets one launch a user at a time run, and lets a later one call the running one forward. */
class SingleLaunch : private juce::Timer
{
public:
    /** True when no other launch runs. From then on `onCalled` runs whenever a later launch asks for this one. */
    bool claim()
    {
        if (! lock.enter (0))
            return false;

        lastCall = callFile().getLastModificationTime();
        startTimer (pollMilliseconds);
        return true;
    }

    /** For a launch that did not claim: asks the running one to come forward. */
    void callRunningLaunch() const
    {
        const auto file = callFile();
        file.getParentDirectory().createDirectory();

        if (! file.existsAsFile())
            file.create();

        file.setLastModificationTime (juce::Time::getCurrentTime());
    }

    std::function<void()> onCalled;

private:
    static constexpr int pollMilliseconds = 250;

    static juce::File callFile() { return folders::settings().getChildFile (".standalone-call"); }

    void timerCallback() override
    {
        if (const auto time = callFile().getLastModificationTime(); time != lastCall)
        {
            lastCall = time;

            if (onCalled)
                onCalled();
        }
    }

    // JUCE keeps its locks in one folder for the whole machine, so the name tells this user's settings apart.
    juce::InterProcessLock lock { "Spinroll standalone "
                                  + juce::String::toHexString (folders::settings().getFullPathName().hashCode64()) };
    juce::Time lastCall;
};

class StandaloneApp final : public juce::JUCEApplication
{
public:
    StandaloneApp()
    {
        // Where the wrapper has always kept its devices and the last set.
        juce::PropertiesFile::Options options;
        options.applicationName = getApplicationName();
        options.filenameSuffix = ".settings";
        options.osxLibrarySubFolder = "Application Support";
#if JUCE_LINUX || JUCE_BSD
        options.folderName = "~/.config";
#endif
        properties.setStorageParameters (options);
    }

    const juce::String getApplicationName() override
    {
        return JucePlugin_Name;
    }
    const juce::String getApplicationVersion() override
    {
        return JucePlugin_VersionString;
    }
    bool moreThanOneInstanceAllowed() override
    {
        return true;
    } // the launches keep to one themselves
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        if (! launch.claim())
        {
            launch.callRunningLaunch();
            quit();
            return;
        }

        // With no display there is no window to open.
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        {
            quit();
            return;
        }

        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false);
        window->setVisible (true);

        launch.onCalled = [this]
        {
            if (window == nullptr)
                return;

            window->setMinimised (false);
            window->toFront (true);
        };
    }

    void shutdown() override
    {
        launch.onCalled = nullptr;

        if (window == nullptr)
            return;

        window = nullptr;
        properties.saveIfNeeded();
    }

    void systemRequestedQuit() override
    {
        if (window != nullptr)
            window->pluginHolder->savePluginState();

        // A dialog that is open ends first; the quit is asked for again once it has gone.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (retryMilliseconds,
                                         []
                                         {
                                             if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                 app->systemRequestedQuit();
                                         });
            return;
        }

        quit();
    }

private:
    static constexpr int retryMilliseconds = 100;

    SingleLaunch launch;
    juce::ApplicationProperties properties;
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
} // namespace
} // namespace spinroll

juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new spinroll::StandaloneApp();
}
