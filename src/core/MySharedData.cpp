/*
 * Builds and holds what the plug-in's instances in one process have in common, from the list of
 * known plug-ins to the audio devices. The constructor loads user data, hands it to the library
 * and then loads the plug-in list. Later changes arrive in changeListenerCallback(), which takes
 * over the rate and block size of the device manager in use, or rewrites the plug-in file. The
 * standalone's device manager, while set, goes before the own one, and listeners move between the
 * two. Rate and block size are atomics, instances have a lock, and settings use
 * ScopedSettingsLock.
 */
#include "core/MySharedData.h"

#include "core/Installers.h"
#include "core/InternalPlugin.h"
#include "core/SettingsLock.h"
#include "effects_host/views/PluginListWindow.h"
#include "modulation/AutoMod.h"
#include "online/LibraryManager.h"
#include "support/BuildConfig.h"
#include "support/Folders.h"
#include "support/JuceCompat.h"
#include "support/SafeFiles.h"
#include "ui/style/StyleSheet.h"

namespace spinroll
{
namespace
{
// Used when there is no time signature or no sample rate to calculate with.
constexpr int fallbackMeasureLength = 44100;

/** Buffers are sized by the measure, so a host's absurd tempo must not reach them. */
constexpr double slowestTempo = 5.0, fastestTempo = 2000.0;

// The image is created uncleared, which is fine because the loop writes every pixel; makeColour is
// called once for each.
template <typename MakeColour>
juce::Image makeNoise (juce::Image::PixelFormat format, int size, MakeColour makeColour)
{
    juce::Image image (format, size, size, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    juce::Random random;

    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels.setPixelColour (x, y, makeColour (random));

    return image;
}
} // namespace

MySharedData::MySharedData() : pluginListFile (folders::perUser().getChildFile ("plugins.xml"))
{
    checkForNewInstallers();
    refreshStyleSheet();

    if (! isRunningInValidator())
    {
        commandManager.registerAllCommandsForTarget (this);
        commandManager.setFirstCommandTarget (this);
        loadUserData();
    }

    library = std::make_unique<LibraryManager>();
    // Comes after loadUserData(), so the library gets the data that was read from disk.
    library->getApi().setUserData (getUserData());
    library->getApi().uploadCrashLog();

#if JUCE_PLUGINHOST_VST3
    compat::addPluginFormat (formatManager, std::make_unique<juce::VST3PluginFormat>());
#endif
#if JUCE_PLUGINHOST_AU && JUCE_MAC
    compat::addPluginFormat (formatManager, std::make_unique<juce::AudioUnitPluginFormat>());
#endif

    // Listening starts before the list is loaded, so that changes made by loading also lead to
    // writeKnownPlugins().
    pluginListListener.listenTo ({ &knownPlugins });
    loadPluginList();
}

MySharedData::~MySharedData()
{
    // Change messages are asynchronous, so one still pending for the list would be lost with it.
    // They may be dispatched on the message thread alone, hence the check.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
        knownPlugins.dispatchPendingMessages();

    saveUserData();
    // The standalone's manager is not owned here and may live on, so it must not keep pointers to
    // this object.
    listenToDevices (standaloneDevices, false);
}

bool MySharedData::isRunningInValidator()
{
    // Worked out once per process. Any host file name that contains the word counts, whatever its
    // case, such as "auvaltool".
    static const bool isValidator =
        juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFileName().containsIgnoreCase ("auval");
    return isValidator;
}

void MySharedData::refreshStyleSheet()
{
    // JUCE deletes it at shutdown. Other threads only ever build processors while one is installed.
    if (! isRunningInValidator() && juce::MessageManager::existsAndIsLockedByCurrentThread()
        && StyleSheet::getDefault() == nullptr)
        juce::LookAndFeel::setDefaultLookAndFeel (new StyleSheet());
}

//==============================================================================
void MySharedData::registerInstance (InternalPlugin* processor)
{
    if (isRunningInValidator())
        return;

    const juce::ScopedLock guard (instanceLock);
    instances.addIfNotAlreadyThere (processor);

    // Effects nest processors by the dozen, and those need not each look at the disk.
    if (processor->isMasterProcessor())
        loadUserData();
}

void MySharedData::deregisterInstance (InternalPlugin* processor)
{
    const juce::ScopedLock guard (instanceLock);
    instances.removeAllInstancesOf (processor);
    // Clears the focus if this processor has it. Otherwise the exchange writes the focused
    // processor into `processor`, so the parameter must not be used after this line.
    focusedProcessor.compare_exchange_strong (processor, nullptr);
}

// Returns a copy, so setFocused() calls the processors without holding the lock, and one that
// registers or deregisters meanwhile does not disturb the loop.
juce::Array<InternalPlugin*> MySharedData::getInstances() const
{
    const juce::ScopedLock guard (instanceLock);
    return instances;
}

// The focus is stored before anyone is told, so each processor, also the one that loses it, can
// already read the new state.
void MySharedData::setFocused (InternalPlugin* processor)
{
    focusedProcessor = processor;

    for (auto* instance : getInstances())
        instance->globalFocusChanged();
}

void MySharedData::setFocusedMod (AutoMod* modulator)
{
    // The weak reference reads as null once its modulator is deleted, so focusing null after that
    // sends no message.
    if (focusedMod != modulator)
    {
        focusedMod = modulator;
        sendChangeMessage();
    }
}

AutoMod* MySharedData::getFocusedMod() const
{
    return focusedMod;
}

//==============================================================================
void MySharedData::setRateAndBlockSize (double newRate, int newBlockSize) noexcept
{
    sampleRate = newRate;
    blockSize = newBlockSize;
}

int MySharedData::getMeasureLengthSamples() const noexcept
{
    // A host that knows no time signature gives none, or a numerator of 0.
    const auto numerator = transport.getSignatureNumerator();
    return numerator > 0 ? getLengthOfBeats (CustomPlayHead::countBeatsOfPhase (numerator)) : fallbackMeasureLength;
}

// Does not test the numerator: without a time signature, countBeatsOfPhase() still gives a number
// of beats to measure.
int MySharedData::getMeasureLengthOfPhase() const noexcept
{
    return getLengthOfBeats (CustomPlayHead::countBeatsOfPhase (transport.getSignatureNumerator()));
}

int MySharedData::getLengthOfBeats (int beats) const noexcept
{
    if (getSampleRate() <= 0.0)
        return fallbackMeasureLength;

    // Four beats at 48000 Hz and 120 bpm last 48000 * 60 * 4 / 120 = 96000 samples. A tempo of 1
    // is taken as 5, which gives 2304000. Fractions are cut off.
    return (int) (getSampleRate() * 60.0 * beats / juce::jlimit (slowestTempo, fastestTempo, transport.getBpm()));
}

//==============================================================================
juce::File MySharedData::getSettingsFile (const juce::String& name)
{
    return folders::settings().getChildFile (makeSafeFileName (name) + ".settings");
}

// The tree returned is a handle to the shared node and not a copy, so callers with the same name
// see each other's changes.
juce::ValueTree MySharedData::getSettingsFor (const juce::String& name)
{
    const ScopedSettingsLock settingsLock;

    // A name already known is not read from disk again, so later edits of its file go unnoticed.
    if (const auto known = allSettings.getChildWithName (name); known.isValid())
        return known;

    auto settings = allSettings.getOrCreateChildWithName (name, nullptr);

    // A file that cannot be read is kept for the user, rather than replaced with defaults at the next save.
    const auto file = getSettingsFile (name);

    // Copies the contents into the existing child rather than adding the stored tree. The child
    // keeps the type `name`, by which the next call finds it.
    if (const auto stored = readTreeFromFile (file); stored.isValid())
        settings.copyPropertiesAndChildrenFrom (stored, nullptr);
    else
        keepDamagedFileAside (file);

    return settings;
}

//==============================================================================
void MySharedData::loadPluginList()
{
    // A list that cannot be read is kept for the user before the internal effects alone are written in its place.
    if (const auto xml = parseXmlSafely (pluginListFile); xml != nullptr && xml->hasTagName ("KNOWNPLUGINS"))
        knownPlugins.recreateFromXml (*xml);
    else
        keepDamagedFileAside (pluginListFile);

    // Both steps run whether or not the file could be read: a stored list may name this product,
    // and the internal effects must be there even without a file.
    removeThisProduct();
    AddNativePlugs (knownPlugins);
}

// Clearing and adding both change the list, so the file is rewritten too, through
// changeListenerCallback().
void MySharedData::clearPluginList()
{
    knownPlugins.clear();
    AddNativePlugs (knownPlugins);
}

juce::Array<juce::PluginDescription> MySharedData::getPluginsOfKind (bool instruments) const
{
    // Each list puts a new entry first, so passing through a second one gives the order in which they were added.
    juce::KnownPluginList matching;

    // If A, B, C were added in that order, getTypes() gives C, B, A; adding these in turn to
    // `matching` gives A, B, C again.
    for (const auto& description : knownPlugins.getTypes())
        if (description.isInstrument == instruments)
            matching.addType (description);

    return matching.getTypes();
}

//==============================================================================
juce::AudioDeviceManager& MySharedData::getDeviceManager()
{
    if (standaloneDevices != nullptr)
        return *standaloneDevices;

    // Attaches the listeners that addDeviceListener() collected before there was a manager.
    if (deviceManager == nullptr)
    {
        deviceManager = std::make_unique<juce::AudioDeviceManager>();
        listenToDevices (deviceManager.get(), true);
    }

    return *deviceManager;
}

// Null when neither manager exists. Unlike getDeviceManager() it creates none, so adding a
// listener or comparing a source does not open one.
juce::AudioDeviceManager* MySharedData::getCurrentDeviceManager() const noexcept
{
    return standaloneDevices != nullptr ? standaloneDevices : deviceManager.get();
}

void MySharedData::listenToDevices (juce::AudioDeviceManager* devices, bool shouldListen)
{
    if (devices == nullptr)
        return;

    for (auto* listener : deviceListeners)
        if (shouldListen)
            devices->addChangeListener (listener);
        else
            devices->removeChangeListener (listener);

    if (shouldListen)
        devices->addChangeListener (this);
    else
        devices->removeChangeListener (this);
}

void MySharedData::useStandaloneDevices (juce::AudioDeviceManager* devices, std::function<void()> showSettings)
{
    // Must come before the pointer changes, as getCurrentDeviceManager() then gives another
    // manager and the old one would keep its listeners.
    listenToDevices (getCurrentDeviceManager(), false);
    standaloneDevices = devices;
    showStandaloneSettings = devices != nullptr ? std::move (showSettings) : nullptr;
    listenToDevices (getCurrentDeviceManager(), true);

    // Skipped for null, where getDeviceManager() would create an own manager just to be asked. The
    // last rate and block size then stay.
    if (devices != nullptr)
        takeOverDeviceSetup();
}

bool MySharedData::showAudioSettings() const
{
    if (standaloneDevices == nullptr || showStandaloneSettings == nullptr)
        return false;

    showStandaloneSettings();
    return true;
}

void MySharedData::addDeviceListener (juce::ChangeListener* listener)
{
    // Remembered even without a manager, so that listenToDevices() can attach it to whichever
    // comes into use.
    deviceListeners.addIfNotAlreadyThere (listener);

    if (auto* devices = getCurrentDeviceManager())
        devices->addChangeListener (listener);
}

void MySharedData::removeDeviceListener (juce::ChangeListener* listener)
{
    deviceListeners.removeAllInstancesOf (listener);

    if (auto* devices = getCurrentDeviceManager())
        devices->removeChangeListener (listener);
}

void MySharedData::initAudioDevice (int numInputs, int)
{
    auto& manager = getDeviceManager();
    const auto* device = manager.getCurrentAudioDevice();

    // A negative count means the inputs now active: two set bits give 2. With no device open it is
    // taken as 1, so the permission is requested if it is not granted yet.
    if (numInputs < 0)
        numInputs = device != nullptr ? device->getActiveInputChannels().countNumberOfSetBits() : 1;

    if (numInputs > 0 && ! juce::RuntimePermissions::isGranted (juce::RuntimePermissions::recordAudio))
        juce::RuntimePermissions::request (juce::RuntimePermissions::recordAudio, [] (bool) {});

    // A device that is already open is left running.
    if (device == nullptr)
        manager.initialise (2, 2, nullptr, true);

    // Taken over at once, because the manager's change message arrives later.
    takeOverDeviceSetup();
}

void MySharedData::takeOverDeviceSetup()
{
    const auto setup = getDeviceManager().getAudioDeviceSetup();

    // Without a usable rate nothing is taken over: the earlier rate, block size and MIDI lists
    // stay.
    if (setup.sampleRate <= 0.0)
        return;

    setRateAndBlockSize (setup.sampleRate, setup.bufferSize);
    midiInputs = juce::MidiInput::getAvailableDevices();
    midiOutputs = juce::MidiOutput::getAvailableDevices();
}

void MySharedData::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (isDeviceManager (source))
        takeOverDeviceSetup();
    else
        writeKnownPlugins();
}

void MySharedData::writeKnownPlugins()
{
    // A removal changes the list and so leads to another call of this method. That one finds
    // nothing left to remove, which ends the chain.
    removeThisProduct();

    if (const auto xml = knownPlugins.createXml())
        writeXmlToFile (*xml, pluginListFile);
}

// getTypes() returns a copy, so entries can be removed from the list inside the loop.
void MySharedData::removeThisProduct()
{
    // A scan of the plug-in folders finds this product too.
    for (const auto& description : knownPlugins.getTypes())
        if (isThisProduct (description))
            knownPlugins.removeType (description);
}

//==============================================================================
const juce::Image& MySharedData::getGlowMask()
{
    constexpr int size = 128, numLayers = 10;

    if (glowMask.isNull())
    {
        glowMask = juce::Image (juce::Image::SingleChannel, size, size, true);
        juce::Graphics g (glowMask);

        for (int layer = 0; layer < numLayers; ++layer)
        {
            // Each layer lies 1.5 pixels further in and is more opaque: alpha is 0.1 * 0.1 = 0.01
            // for the first, 0.25 for the fifth and 1 for the last, which is 128 - 2 * 13.5 = 101
            // pixels wide. Corner radii shrink from 24 to 15.
            g.setColour (juce::Colours::white.withAlpha (juce::square ((float) (layer + 1) / numLayers)));
            g.fillRoundedRectangle (glowMask.getBounds().toFloat().reduced (1.5f * (float) layer),
                                    24.0f - (float) layer);
        }
    }

    return glowMask;
}

// The random bits would also give a random alpha, so it is set to 1 to make each pixel opaque.
const juce::Image& MySharedData::getColourNoise()
{
    if (colourNoise.isNull())
        colourNoise =
            makeNoise (juce::Image::ARGB, 128,
                       [] (auto& random) { return juce::Colour ((juce::uint32) random.nextInt()).withAlpha (1.0f); });

    return colourNoise;
}

const juce::Image& MySharedData::getGreyNoise()
{
    // A single-channel image keeps only the alpha, so that is where the level goes.
    if (greyNoise.isNull())
        greyNoise = makeNoise (juce::Image::SingleChannel, 256,
                               [] (auto& random) { return juce::Colours::white.withAlpha (random.nextFloat()); });

    return greyNoise;
}

//==============================================================================
void MySharedData::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({ (int) managePlugins, (int) downloadPlugins });
}

void MySharedData::getCommandInfo (juce::CommandID command, juce::ApplicationCommandInfo& info)
{
    if (command == managePlugins)
        info.setInfo ("Manage Plugins", "Manage the plugin list", "General", 0);
    else if (command == downloadPlugins)
        info.setInfo ("Download Plugins", {}, "General", 0);
}

bool MySharedData::perform (const InvocationInfo& invocation)
{
    // False tells JUCE that the command was not handled here. A download command counts as handled
    // even if no address is configured and nothing opens.
    if (invocation.commandID == managePlugins)
        PluginListWindow::open();
    else if (invocation.commandID != downloadPlugins)
        return false;
    else if (const juce::URL maker (config::makerAddress); ! maker.isEmpty())
        maker.getChildURL ("products/").launchInDefaultBrowser();

    return true;
}

} // namespace spinroll
