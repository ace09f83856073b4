// The standalone's application, built into the standalone alone: the instrument in a window of its own. Two of them
// would read and write the same settings and sets, and the one that quit last would undo the other's work, so a second
// launch brings the running one to the front and ends without touching anything.

#include "core/MySharedData.h"
#include "plugin/StandaloneLaunch.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <cstdio>
#include <optional>

namespace spinroll
{
namespace
{
/** A kept set-up that names no device, as when a type was chosen before its server ran, opens that type's default
    devices once it has some: the wrapper would otherwise open none, with nothing in its window to say why. */
void openDefaultDevicesWhereNoneIsKept (juce::AudioDeviceManager& devices)
{
    auto* const type = devices.getCurrentDeviceTypeObject();
    auto setup = devices.getAudioDeviceSetup();

    if (devices.getCurrentAudioDevice() != nullptr || type == nullptr || setup.inputDeviceName.isNotEmpty()
        || setup.outputDeviceName.isNotEmpty())
        return;

    type->scanForDevices();

    const auto defaultOf = [type] (bool input)
    {
        const auto names = type->getDeviceNames (input);
        return names[juce::jmax (0, type->getDefaultDeviceIndex (input))];
    };

    setup.outputDeviceName = defaultOf (false);
    setup.inputDeviceName = type->hasSeparateInputsAndOutputs() ? defaultOf (true) : setup.outputDeviceName;

    if (setup.outputDeviceName.isEmpty() && setup.inputDeviceName.isEmpty())
        return;

    setup.useDefaultInputChannels = true;
    setup.useDefaultOutputChannels = true;
    devices.setAudioDeviceSetup (setup, true);
}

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
        // Set after the message loop's own handler, which would only stop the loop, and before any message is shown.
        quitOnSignals = std::make_unique<QuitOnSignals> ([this] { systemRequestedQuit(); });

        const auto claim = launch.claim();

        if (claim == StandaloneLaunch::Claim::heldByAnother)
        {
            if (juce::String whyNot; ! launch.callRunningLaunch (whyNot))
                return endSaying ("Spinroll is already running on these settings, but it could not be called to "
                                  "the front ("
                                  + whyNot + "). Switch to it, or close it first.");

            quit();
            return;
        }

        if (claim == StandaloneLaunch::Claim::unguarded)
            std::fprintf (stderr, "%s\n", unguardedMessage().toRawUTF8());

        // With no display there is no window to open.
        if (! hasDisplay())
        {
            quit();
            return;
        }

        window = std::make_unique<juce::StandaloneFilterWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            properties.getUserSettings(), false);
        openDefaultDevicesWhereNoneIsKept (window->getDeviceManager());

        // The views list and open the inputs that the instrument hears, not a device of their own.
        sharedData.emplace();
        (*sharedData)
            ->useStandaloneDevices (&window->getDeviceManager(),
                                    [this]
                                    {
                                        if (window != nullptr)
                                            window->pluginHolder->showAudioSettingsDialog();
                                    });
        window->setVisible (true);

        // The launch goes on, and the user is told in a window as well.
        if (claim == StandaloneLaunch::Claim::unguarded)
            showWarning (unguardedMessage(), nullptr);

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
        quitOnSignals = nullptr;
        launch.onCalled = nullptr;

        if (window == nullptr)
            return;

        // The devices go with the window.
        (*sharedData)->useStandaloneDevices (nullptr, nullptr);
        window = nullptr;
        sharedData.reset();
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

    static bool hasDisplay()
    {
        return ! juce::Desktop::getInstance().getDisplays().displays.isEmpty();
    }

    /** Ends a launch that cannot go on, telling the user why: in a window where there is a display, and always on the
        standard error. */
    void endSaying (const juce::String& message)
    {
        std::fprintf (stderr, "%s\n", message.toRawUTF8());
        setApplicationReturnValue (1);

        if (! hasDisplay())
        {
            quit();
            return;
        }

        showWarning (message,
                     [] (int)
                     {
                         if (auto* app = juce::JUCEApplicationBase::getInstance())
                             app->quit();
                     });
    }

    void showWarning (const juce::String& message, std::function<void (int)> onDismissed)
    {
        juce::NativeMessageBox::showAsync (juce::MessageBoxOptions()
                                               .withIconType (juce::MessageBoxIconType::WarningIcon)
                                               .withTitle (getApplicationName())
                                               .withMessage (message)
                                               .withButton ("OK"),
                                           std::move (onDismissed));
    }

    juce::String unguardedMessage() const
    {
        return "Spinroll could not set up its lock in any folder of yours ("
               + launch.getWhyUnguarded().joinIntoString ("; ")
               + "), so it cannot keep a second launch off these settings. Run one at a time: the one that quits last "
                 "writes its settings over the other's.";
    }

    StandaloneLaunch launch;
    // A logout, a kill or a Ctrl-C ends the standalone as its window's close does.
    std::unique_ptr<QuitOnSignals> quitOnSignals;
    juce::ApplicationProperties properties;
    std::optional<juce::SharedResourcePointer<MySharedData>> sharedData; ///< handed the window's devices
    std::unique_ptr<juce::StandaloneFilterWindow> window;
};
} // namespace
} // namespace spinroll

juce::JUCEApplicationBase* juce_CreateApplication();

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new spinroll::StandaloneApp();
}
