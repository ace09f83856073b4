#pragma once

#include "core/CrashLog.h"
#include "core/CustomPlayHead.h"
#include "core/RecentMidi.h"
#include "core/UserData.h"
#include "support/DeferredListener.h"
#include "support/XErrorGuard.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace spinroll
{
class AutoMod;
class InternalPlugin;
class LibraryManager;
class MidiParam;
class TurntableManager;

/** What all instances in a process share. Reach it through juce::SharedResourcePointer<MySharedData>. */
class MySharedData : public UserData,
                     public juce::ChangeBroadcaster,
                     public juce::ApplicationCommandTarget,
                     private juce::ChangeListener
{
public:
    enum Command
    {
        managePlugins = 204,
        downloadPlugins = 208
    };

    MySharedData();
    ~MySharedData() override;

    /** True under Apple's plug-in validator, where no look-and-feel is installed and no processor registered. */
    static bool isRunningInValidator();

    /** Makes a StyleSheet the default look-and-feel, unless it is one. */
    static void refreshStyleSheet();

    // Switches

    std::atomic<bool> showDebug { false };
    std::atomic<bool> noGraphPainting { false };
    std::atomic<bool> noAudioProcessing { false };

    // What the views tell each other, on the message thread

    bool modAssigning = false; ///< the next press on a control links the focused modulator to it
    juce::Colour modAssignColour = juce::Colours::blue;
    juce::WeakReference<MidiParam> lastTouchedParam;

    /** Message thread. Tells every processor. */
    void setFocused (InternalPlugin* processor);
    InternalPlugin* getFocused() const noexcept { return focusedProcessor; }

    /** Message thread. Sends the change message. */
    void setFocusedMod (AutoMod* modulator);
    AutoMod* getFocusedMod() const;

    // Processors

    void registerInstance (InternalPlugin* processor);
    void deregisterInstance (InternalPlugin* processor);
    juce::Array<InternalPlugin*> getInstances() const;

    /** The deck manager of the top processor that was built last. */
    void setTurntableManager (TurntableManager* manager) noexcept { turntableManager = manager; }
    TurntableManager* getTurntableManager() const noexcept { return turntableManager; }

    // Audio: any thread

    double getSampleRate() const noexcept { return sampleRate.load (std::memory_order_relaxed); }
    int getBlockSize() const noexcept { return blockSize.load (std::memory_order_relaxed); }
    void setRateAndBlockSize (double newRate, int newBlockSize) noexcept;

    CustomPlayHead& getTransport() noexcept { return transport; }
    int getMeasureLengthSamples() const noexcept;

    /** What so many beats last at the transport's tempo, in samples; 44100 before the first preparation. */
    int getLengthOfBeats (int beats) const noexcept;

    /** In samples: the measure that the host's phase counts, for what keeps in step with that phase (a synced deck, a
        synced player). With a time signature it is the shared measure; without one it is two beats, where the shared
        measure lasts 44100 samples at any rate and tempo. */
    int getMeasureLengthOfPhase() const noexcept;

    RecentMidi& getRecentNotes() noexcept { return recentNotes; }
    juce::MidiKeyboardState& getKeyboardState() noexcept { return keyboardState; }

    /** True while any strip's "Solo" is on. */
    bool isSoloActive() const noexcept { return numSoloStrips > 0; }
    void countSoloStrip (bool isSoloed) noexcept { numSoloStrips += isSoloed ? 1 : -1; }

    // Settings

    /** A component's settings, read from its file the first time. Hold a ScopedSettingsLock while using the tree. */
    juce::ValueTree getSettingsFor (const juce::String& name);
    static juce::File getSettingsFile (const juce::String& name);

    // Plug-ins

    juce::AudioPluginFormatManager& getFormatManager() noexcept { return formatManager; }
    juce::KnownPluginList& getKnownPlugins() noexcept { return knownPlugins; }
    void loadPluginList();

    /** Leaves the internal effects. */
    void clearPluginList();
    juce::Array<juce::PluginDescription> getEffectsList() const { return getPluginsOfKind (false); }
    juce::Array<juce::PluginDescription> getInstrumentsList() const { return getPluginsOfKind (true); }

    // Devices and the rest: message thread

    /** The devices that the instrument plays through in the standalone, else one of our own, made when first asked for:
        MIDI devices, and the audio devices of a program that opens them through initAudioDevice.
    */
    juce::AudioDeviceManager& getDeviceManager();
    void initAudioDevice (int numInputs, int numOutputs);

    /** The standalone's window hands over the devices that it plays through, and the way to their settings, so that a
        view lists and opens the inputs that the instrument hears; null hands them back before the window goes. Those
        who listen to the device manager move over with them.
    */
    void useStandaloneDevices (juce::AudioDeviceManager* devices, std::function<void()> showSettings);

    /** Opens the standalone's audio settings. False where there are none, as inside a host. */
    bool showAudioSettings() const;

    /** Tells the listener of the device manager's changes, also of one that is made later. Making the manager asks
        the system for its MIDI devices (in JUCE 8), which a load that opens none should not pay for.
    */
    void addDeviceListener (juce::ChangeListener* listener);
    void removeDeviceListener (juce::ChangeListener* listener);
    bool isDeviceManager (const juce::ChangeBroadcaster* source) const noexcept
    {
        return source != nullptr && source == getCurrentDeviceManager();
    }

    const juce::Array<juce::MidiDeviceInfo>& getMidiInputs() const noexcept { return midiInputs; }
    const juce::Array<juce::MidiDeviceInfo>& getMidiOutputs() const noexcept { return midiOutputs; }

    LibraryManager& getLibrary() noexcept { return *library; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }

    /** Textures, drawn when first asked for. */
    const juce::Image& getGlowMask();
    const juce::Image& getColourNoise();
    const juce::Image& getGreyNoise();

    ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& invocation) override;

private:
    void writeKnownPlugins();
    void removeThisProduct();

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void takeOverDeviceSetup();
    juce::AudioDeviceManager* getCurrentDeviceManager() const noexcept;
    void listenToDevices (juce::AudioDeviceManager* devices, bool shouldListen);
    juce::Array<juce::PluginDescription> getPluginsOfKind (bool instruments) const;

    // First, so that it lasts while any window of the instances may still go.
    XErrorGuard windowErrorsAreNotFatal;
    juce::ValueTree allSettings { "ALLSettings" };

    juce::CriticalSection instanceLock;
    juce::Array<InternalPlugin*> instances;
    std::atomic<InternalPlugin*> focusedProcessor { nullptr }; ///< cleared when it deregisters
    juce::WeakReference<AutoMod> focusedMod;
    std::atomic<TurntableManager*> turntableManager { nullptr };

    std::atomic<double> sampleRate { 44100.0 };
    std::atomic<int> blockSize { 512 };
    std::atomic<int> numSoloStrips { 0 };
    CustomPlayHead transport;
    RecentMidi recentNotes;
    juce::MidiKeyboardState keyboardState;

    juce::AudioPluginFormatManager formatManager;
    juce::KnownPluginList knownPlugins;
    const juce::File pluginListFile;

    std::unique_ptr<juce::AudioDeviceManager> deviceManager;
    juce::AudioDeviceManager* standaloneDevices = nullptr; ///< the window's, while it lasts
    std::function<void()> showStandaloneSettings;
    juce::Array<juce::ChangeListener*> deviceListeners;
    juce::Array<juce::MidiDeviceInfo> midiInputs, midiOutputs;
    juce::Image glowMask, colourNoise, greyNoise;
    juce::ApplicationCommandManager commandManager;
    std::unique_ptr<LibraryManager> library;
    CrashLog crashLog;
    DeferredListener pluginListListener { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MySharedData)
};

} // namespace spinroll
