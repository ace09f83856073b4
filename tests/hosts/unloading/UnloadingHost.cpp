// unloading-host BUNDLE INSTANCES [--thread-sanitiser | --cycles COUNT]
//
// A host as small as a scanner's or a DAW's, run as a process of its own. It loads the built VST3 and makes INSTANCES
// of it, which its audio thread plays while its main thread saves their state and opens and closes their editors; then
// it destroys them and lets the module go. The module must then be gone from the process, and a second load must play
// again. It returns 0 only if all that held, and the process must then end cleanly.
//
// The thread sanitiser reads a module's debug information to match its suppressions, keeps the file mapped for reading
// after the module has gone, and cannot name the code of a module that is loaded again from the same file, so that its
// suppressions no longer match. Under it, the option allows that read-only mapping (one that the loader made, of
// code or data, never is), and the module is loaded once only.
//
// With --cycles, as a validator or a DAW that scans again, it loads the module, plays and lets it go COUNT times after
// a few first visits, without editors, and fails if the process has grown by more than a megabyte over them.

#include "ProcessMemory.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <malloc.h>
#include <memory>
#include <mutex>
#include <numbers>
#include <span>
#include <string>
#include <sys/utsname.h>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr float inputAmplitude = 0.5f, toneHz = 440.0f;

// The live input comes out whole once the plug-in has settled; half of it is well clear of silence.
constexpr float heardPeak = 0.25f;

bool fail (const std::string& what)
{
    std::cerr << "unloading-host: " << what << std::endl;
    return false;
}

/** The shared object inside the bundle, as the loader maps it. */
std::string moduleOf (const juce::File& bundle)
{
    utsname machine {};
    uname (&machine);
    const auto file = bundle.getChildFile ("Contents")
                          .getChildFile (juce::String (machine.machine) + "-linux")
                          .getChildFile (bundle.getFileNameWithoutExtension() + ".so");
    return file.getLinkedTarget().getFullPathName().toStdString();
}

/** Turns the message loop until the condition holds, or for at most so long. */
template <typename Condition>
bool pumpUntil (Condition&& condition, double seconds)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + seconds * 1000.0;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    return true;
}

void pumpMessages (double seconds)
{
    pumpUntil ([] { return false; }, seconds);
}

/** Plays a tone into the instances that it is given, in real time, as a sound card's callback would, and keeps the
    latest output's peak of each. Like a host's, it lives on while instances and the module come and go. */
class AudioThread
{
public:
    static constexpr size_t maxInstances = 4;

    AudioThread() : thread ([this] { run(); }) {}

    ~AudioThread()
    {
        shouldStop = true;
        thread.join();
    }

    void play (std::vector<juce::AudioPluginInstance*> instances)
    {
        const std::scoped_lock guard (lock);
        plugins = std::move (instances);

        for (auto& peak : peaks)
            peak = 0.0f;
    }

    void stop() { play ({}); }

    bool hearsAll() const
    {
        const std::scoped_lock guard (lock);
        return std::all_of (peaks.begin(), peaks.begin() + (long) plugins.size(),
                            [] (auto& peak) { return peak > heardPeak; });
    }

private:
    void run()
    {
        juce::AudioBuffer<float> block;
        juce::MidiBuffer midi;
        const std::chrono::duration<double> blockTime (blockSize / sampleRate);
        const auto step = 2.0 * std::numbers::pi * toneHz / sampleRate;
        double phase = 0.0;

        while (! shouldStop)
        {
            const auto blockStart = std::chrono::steady_clock::now();
            {
                const std::scoped_lock guard (lock);

                for (size_t index = 0; index < plugins.size(); ++index)
                    peaks[index] = process (*plugins[index], block, midi, phase, step);
            }

            phase = std::fmod (phase + blockSize * step, 2.0 * std::numbers::pi);
            std::this_thread::sleep_until (blockStart + blockTime);
        }
    }

    static float process (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& block, juce::MidiBuffer& midi,
                          double phase, double step)
    {
        const auto numChannels =
            std::max ({ plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels(), 1 });
        block.setSize (numChannels, blockSize, false, false, true);

        for (int i = 0; i < blockSize; ++i)
            for (int index = 0; index < numChannels; ++index)
                block.setSample (index, i, inputAmplitude * (float) std::sin (phase + i * step));

        const juce::ScopedLock callback (plugin.getCallbackLock());

        if (plugin.isSuspended())
            return 0.0f;

        plugin.processBlock (block, midi);
        midi.clear();
        return block.getMagnitude (0, 0, blockSize);
    }

    mutable std::mutex lock;
    std::vector<juce::AudioPluginInstance*> plugins;
    std::array<std::atomic<float>, maxInstances> peaks {};
    std::atomic<bool> shouldStop { false };
    std::thread thread;
};

/** One visit of the plug-in: from the module's load to its unload. */
bool playAndLetGo (const juce::File& bundle, int numInstances, AudioThread& audio, bool withEditors)
{
    // A host of JUCE 7 closes modules when its library shuts down, one of JUCE 8 once their last instance has gone.
    const juce::ScopedJuceInitialiser_GUI library;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
        return fail ("the bundle holds no plug-in");

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;

    for (int i = 0; i < numInstances; ++i)
    {
        juce::String error;
        auto& plugin =
            plugins.emplace_back (format.createInstanceFromDescription (*found[0], sampleRate, blockSize, error));

        if (plugin == nullptr)
            return fail ("no instance: " + error.toStdString());

        plugin->enableAllBuses();
        plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
    }

    std::vector<juce::AudioPluginInstance*> played;

    for (auto& plugin : plugins)
        played.push_back (plugin.get());

    audio.play (played);

    // On every way out, the audio thread lets go of the instances before they are destroyed.
    struct Silencer
    {
        ~Silencer() { audio.stop(); }
        AudioThread& audio;
    } const silencer { audio };

    // The plug-in's own threads settle it first, so it is played until it is heard.
    const auto heard = [&] (double seconds) { return pumpUntil ([&] { return audio.hearsAll(); }, seconds); };

    if (! heard (60.0))
        return fail ("an instance stayed silent");

    for (auto& plugin : plugins)
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);

        if (state.isEmpty())
            return fail ("an instance saved no state");
    }

    if (withEditors)
    {
        std::vector<std::unique_ptr<juce::AudioProcessorEditor>> editors;

        for (auto& plugin : plugins)
        {
            auto& editor = editors.emplace_back (plugin->createEditorIfNeeded());

            if (editor == nullptr)
                return fail ("an instance has no editor");

            editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            editor->setVisible (true);
        }

        pumpMessages (1.5);

        if (! heard (10.0))
            return fail ("an instance fell silent while its editor was open");
    }

    pumpMessages (0.2);
    audio.stop();

    for (auto& plugin : plugins)
        plugin->releaseResources();

    plugins.clear();
    pumpMessages (0.2);
    return true;
}

/** Loads the module, plays it and lets it go that many times, after visits that bring in what a process keeps once it
    has loaded it at all: the libraries that stay, and the allocator's room for threads that have come and gone. */
bool growsLittleOverCycles (const juce::File& bundle, const std::string& module, int numInstances, int numCycles,
                            AudioThread& audio)
{
    constexpr int firstVisits = 10;
    constexpr long mostGrowthKilobytes = 1024;

    const auto visit = [&]
    {
        if (! playAndLetGo (bundle, numInstances, audio, false))
            return fail ("a load did not play");

        if (processMemory::isMapped (module))
            return fail ("the module stayed mapped after a load had let it go");

        // What is free but not yet given back would only blur the figure.
        malloc_trim (0);
        return true;
    };

    for (int cycle = 0; cycle < firstVisits; ++cycle)
        if (! visit())
            return false;

    const auto before = processMemory::residentKilobytes();

    for (int cycle = 0; cycle < numCycles; ++cycle)
        if (! visit())
            return false;

    const auto growth = processMemory::residentKilobytes() - before;
    std::cout << "unloading-host: " << numCycles << " loads grew the process by " << growth << " KB" << std::endl;
    return growth <= mostGrowthKilobytes
           || fail ("the loads kept more than " + std::to_string (mostGrowthKilobytes) + " KB");
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: unloading-host BUNDLE INSTANCES [--thread-sanitiser | --cycles COUNT]" << std::endl;
        return 2;
    }

    const juce::File bundle (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const auto numInstances = std::clamp (std::atoi (argv[2]), 1, (int) AudioThread::maxInstances);
    const std::string option = argc > 3 ? argv[3] : "";
    const auto underThreadSanitiser = option == "--thread-sanitiser";
    const auto numCycles = option == "--cycles" && argc > 4 ? std::max (1, std::atoi (argv[4])) : 0;
    const auto module = moduleOf (bundle);

    // The plug-in keeps its settings in the home folder, which must be one of this run's own.
    const auto home = juce::File::createTempFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    const auto ran = [&]
    {
        AudioThread audio;

        if (numCycles > 0)
            return growsLittleOverCycles (bundle, module, numInstances, numCycles, audio);

        const std::vector<std::string> visits { "first", "second" };

        for (const auto& visit : std::span (visits).first (underThreadSanitiser ? 1 : visits.size()))
        {
            if (! playAndLetGo (bundle, numInstances, audio, true))
                return fail ("on the " + visit + " load");

            if (processMemory::isMapped (module, underThreadSanitiser))
                return fail ("the module stayed mapped after the " + visit + " load had let it go");
        }

        return true;
    }();

    home.deleteRecursively();
    return ran ? 0 : 1;
}
