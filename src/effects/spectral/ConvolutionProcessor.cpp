/*
 * Convolves the audio with an impulse response read from a file, keeps that file's path in the
 * scene and asks the store for it when it can't be loaded from disk. Scenes, downloads and changes
 * of sample rate all load through loadImpulseFromFile. fileLock guards the file and engineLock the
 * engine. Where both are held, fileLock comes first, so that two threads can't end up waiting for
 * each other; processing takes engineLock alone.
 */
#include "effects/spectral/ConvolutionProcessor.h"

#include "core/StateKeys.h"
#include "effects/BlockTools.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace spinroll
{
namespace
{
const juce::Identifier fileKey { "file" }, olderPresetNameKey { "presetName" };

constexpr double longestImpulseSeconds = 3.0;
constexpr int numChannels = 2;
constexpr int mostCachedAnswers = 10;

/** The engine resamples by whatever rate the file states. */
constexpr juce::Range<double> plausibleRates { 4000.0, 1.0e6 };

bool isAudioFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return false;

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    // The reader is null when no registered format accepts the file. The range includes 4000 but
    // not 1000000.
    return reader != nullptr && reader->lengthInSamples > 0 && plausibleRates.contains (reader->sampleRate);
}
} // namespace

ConvolutionProcessor::ConvolutionProcessor() : InternalPlugin (INTERNAL_PLUGIN_TYPE::convolution)
{
    addAlias ({}, mix);
    requestDefaultPreset = false;
    initParams();
}

ConvolutionProcessor::~ConvolutionProcessor()
{
    stopLoadThreads();
}

bool ConvolutionProcessor::loadImpulseFromFile (const juce::File& file)
{
    using Engine = juce::dsp::Convolution;

    // Checked before engineLock is taken, so processing does not wait for this look at the disk. A
    // refused file leaves the present impulse and its path in place.
    if (! isAudioFile (file))
        return false;

    const juce::ScopedLock fileGuard (fileLock), engineGuard (engineLock);
    engine.loadImpulseResponse (file, Engine::Stereo::no, Engine::Trim::yes,
                                static_cast<size_t> (longestImpulseSeconds * shared->getSampleRate()),
                                Engine::Normalise::yes);
    impulseFile = file;
    return true;
}

juce::File ConvolutionProcessor::getImpulseFile() const
{
    const juce::ScopedLock fileGuard (fileLock);
    return impulseFile;
}

void ConvolutionProcessor::reset()
{
    const juce::ScopedLock fileGuard (fileLock), engineGuard (engineLock);
    engine.reset();
    // With the path forgotten, the next saveScene drops the property and a new sample rate reloads
    // nothing.
    impulseFile = juce::File();
}

void ConvolutionProcessor::prepareToPlay_internal (double sampleRate, int blockSize)
{
    setLatencySamples (blockSize);

    // Stays held during the reload, which can take it again because the lock is re-entrant. Three
    // seconds are 132300 samples at 44.1 kHz but 144000 at 48 kHz, so a new rate needs a reload.
    // The limit is worked out from the rate in shared, which has to be the new one by now.
    const juce::ScopedLock fileGuard (fileLock);

    // The limit on the length is in samples.
    if (const auto rate = static_cast<int> (sampleRate); std::exchange (impulseSampleRate, rate) != rate)
        loadImpulseFromFile (getImpulseFile());

    const juce::ScopedLock engineGuard (engineLock);
    engine.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), numChannels });
    // Set under the same lock as the engine's preparation, so processing can't cut parts longer
    // than the engine was prepared for.
    longestBlock = blockSize;
}

void ConvolutionProcessor::processBlock_internal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const juce::ScopedLock engineGuard (engineLock);

    forEachPart (buffer, longestBlock,
                 [this] (juce::AudioBuffer<float>& part, int)
                 {
                     // A mono part gives a block of one channel; channels past the second are left
                     // as they are.
                     auto block = juce::dsp::AudioBlock<float> (part).getSubsetChannelBlock (
                         0, static_cast<size_t> (std::min (part.getNumChannels(), numChannels)));
                     engine.process (juce::dsp::ProcessContextReplacing<float> (block));
                 });
}

void ConvolutionProcessor::saveScene (juce::ValueTree scene)
{
    // The path of a file that no longer exists is taken out of the scene.
    if (const auto file = getImpulseFile(); file.existsAsFile())
        scene.setProperty (fileKey, file.getFullPathName(), nullptr);
    else
        scene.removeProperty (fileKey, nullptr);
}

void ConvolutionProcessor::loadScene (juce::ValueTree scene)
{
    const auto path = cleanFilePath (scene[fileKey].toString());

    // An absolute path that fails to load is not looked for in the store. An empty path changes
    // nothing, so the present impulse stays.
    if (juce::File::isAbsolutePath (path))
        loadImpulseFromFile (path);
    else if (path.isNotEmpty())
        findInStore (path, scene);
}

void ConvolutionProcessor::findInStore (const juce::String& relativePath, const juce::ValueTree& scene)
{
    const auto folder = folders::storeMedia().getChildFile ("1").getChildFile (storePack);
    const auto presetName = scene[stateKeys::presetName].toString();

    // The first candidate that loads ends the search. A preset named "Big Hall" is tried as
    // "Big_Hall.wav".
    for (const auto& candidate : { relativePath, presetName.replaceCharacter (' ', '_') + ".wav" })
        if (loadImpulseFromFile (getFileInside (folder, candidate)))
            return;

    const auto fileName = relativePath.fromLastOccurrenceOf (juce::File::getSeparatorString(), false, false);

    // There must be a name before the extension: "Hall.wav" passes, while ".wav" starts no
    // download. The request goes by the preset's name, not the file's.
    if (fileName.upToLastOccurrenceOf (".", false, false).isNotEmpty())
        api.downloadAudio (presetName.isNotEmpty() ? presetName : scene[olderPresetNameKey].toString(), storePack);
}

void ConvolutionProcessor::API_DownloadFinished (API_Adaptor::Response download)
{
    newestDownload = download.getDownloadedFile();
}

void ConvolutionProcessor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The base hands on every new download, oldest first.
    InternalPlugin::changeListenerCallback (source);
    // Each download overwrites the one before, so the newest is loaded. The exchange leaves an
    // empty File, which isAudioFile refuses, so a later message does not load it again.
    loadImpulseFromFile (std::exchange (newestDownload, juce::File()));

    if (source == &api && api.getResponses().size() >= mostCachedAnswers)
        api.removeOldResponses();
}

} // namespace spinroll
