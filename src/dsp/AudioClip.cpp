/*
 * Loads, holds, saves and measures one stereo clip. A load marks the clip as loading and raises
 * requestId; loadToBuffer() then decodes, converts, normalises and fades without holding clipLock,
 * and takes the lock only to check that the result is still wanted and to hand it to finishLoad().
 * Any later load or clear() raises requestId again, which makes older work discard itself. The
 * level methods read from an overview of the same memory, which is built when needed and has a bin
 * size of 0 while it is freed.
 */
#include "dsp/AudioClip.h"

#include "dsp/AudioFiles.h"
#include "dsp/LiveResampler.h"
#include "support/Folders.h"
#include "support/SafeFiles.h"

namespace spinroll
{

namespace
{
const juce::Identifier pathKey { "path" };
const juce::Identifier fileToLoadKey { "fileToLoad" };
const juce::Identifier clipChildType { "AudioClip" };

constexpr double longestNormalisedSeconds = 60.0;
constexpr float normalisedPeak = 0.707f;
constexpr float largestNormalisingGain = 100.0f;
constexpr double fadesPerSecond = 100.0;
constexpr int defaultSamplesPerBin = 512;
constexpr juce::uint64 noVersion = 0;

juce::File toFile (const juce::String& path)
{
    // juce::File would resolve a relative path against the working directory, so such a path
    // counts as no file.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

void deleteStorePreviewOf (const juce::File& file)
{
    // For "loop.wav" this is "loop_p.mp3" in the same folder.
    const auto preview = file.getSiblingFile (file.getFileNameWithoutExtension() + "_p.mp3");

    if (preview.isAChildOf (folders::downloads()) && preview.existsAsFile())
        preview.deleteFile();
}

std::optional<juce::AudioBuffer<float>> convertRate (DecodedAudio audio, double rate, int longest)
{
    if (rate <= 0.0 || rate == audio.sampleRate)
        return std::move (audio.samples);

    // Rounded up so that the tail is kept: 3 samples at 44100 Hz become 4 at 48000 Hz.
    const double length = std::ceil (audio.samples.getNumSamples() * rate / audio.sampleRate);

    // Written as a negation so that NaN, from an empty file with a rate of 0, is refused too.
    // Passing this also precedes the cast to int.
    if (! (length <= longest))
        return std::nullopt;

    try
    {
        juce::AudioBuffer<float> converted (ClipMemory::numChannels, static_cast<int> (length));
        LiveResampler resampler;
        resampler.prepareToPlay (static_cast<int> (rate));
        resampler.resampleUsingLagrange (audio.samples, converted);
        return converted;
    }
    catch (const std::bad_alloc&)
    {
        return std::nullopt;
    }
}

void normalise (juce::AudioBuffer<float>& buffer, double rate) noexcept
{
    const int length = buffer.getNumSamples();

    // With a rate of 0 the limit is 0 as well, so nothing is normalised.
    if (length == 0 || length >= longestNormalisedSeconds * rate)
        return;

    const float positivePeak =
        std::max (buffer.findMinMax (0, 0, length).getEnd(), buffer.findMinMax (1, 0, length).getEnd());

    // One gain for both channels keeps their balance: a peak of 0.35 gets a gain of about 2.02,
    // and a peak of 1 is turned down to 0.707. Peaks below 0.00707 would need more than the
    // largest gain and are left alone, which also avoids dividing by 0 for silence.
    if (positivePeak >= normalisedPeak / largestNormalisingGain)
        buffer.applyGain (normalisedPeak / positivePeak);
}

/** Empty, with the reason for the user, when the file cannot be loaded. After shouldStop() has been true, the result
    is of no use.
*/
std::optional<juce::AudioBuffer<float>> prepareSamples (const juce::File& file, double rate,
                                                        const std::function<bool()>& shouldStop, juce::String& refusal)
{
    auto audio = readStereoFile (file, shouldStop, &refusal);
    auto samples =
        audio.has_value() ? convertRate (std::move (*audio), rate, getLongestClipFor (file.getSize())) : std::nullopt;

    // Moving the contents out leaves `audio` engaged, so this tells a failed conversion from a
    // failed read, whose refusal is already set. Running out of memory in convertRate() gets this
    // message too.
    if (audio.has_value() && ! samples.has_value())
        refusal = file.getFileName() + " is too long to load at this sample rate";

    if (samples.has_value() && ! shouldStop())
    {
        normalise (*samples, rate);
        AudioClip::addFades (*samples, rate);
    }

    return samples;
}
} // namespace

AudioClip::AudioClip() = default;

AudioClip::AudioClip (const juce::File& fileToLoad)
{
    loadFileToClip (fileToLoad, false);
}

// The loader is the last member and is therefore destroyed first, while the memory, file and lock
// that loadToBuffer() uses still exist. Members it needs must stay declared above it.
AudioClip::~AudioClip() = default;

bool AudioClip::hasUnsavedChanges() const noexcept
{
    return ! loading && getNumSamples() > 0 && memory.getVersion() != versionInFile;
}

juce::File AudioClip::getFile() const
{
    const juce::ScopedLock guard (clipLock);
    return file;
}

juce::String AudioClip::takeRefusal()
{
    const juce::ScopedLock guard (clipLock);
    return std::exchange (lastRefusal, {});
}

bool AudioClip::loadFileToClip (const juce::File& fileToLoad, bool synchronous)
{
    // This also applies while that file is still loading, so even a synchronous call can return
    // before the samples are there.
    if (fileToLoad != juce::File() && fileToLoad == getFile())
        return true;

    if (! fileToLoad.existsAsFile())
    {
        clear();
        return false;
    }

    deleteStorePreviewOf (fileToLoad);
    startLoad (fileToLoad);

    if (synchronous)
        loadToBuffer();

    // This also takes over a synchronous load whose thread was asked to exit.
    if (loading)
        loader.request();

    return true;
}

bool AudioClip::loadFileToClip (const juce::String& path)
{
    return loadFileToClip (toFile (path), false);
}

bool AudioClip::reload()
{
    {
        // Held over both the check and the start, so that the file cannot change in between.
        // startLoad() takes the lock again, which a juce::CriticalSection allows on the same
        // thread.
        const juce::ScopedLock guard (clipLock);

        if (! file.existsAsFile())
            return false;

        startLoad (file);
    }

    loader.request();
    return true;
}

void AudioClip::startLoad (const juce::File& fileToLoad)
{
    const juce::ScopedLock guard (clipLock);
    file = fileToLoad;
    loading = true;
    // Work in progress for an earlier request sees the change through isOutdated() and gives up;
    // the caller must then see that the new load is run.
    ++requestId;
}

void AudioClip::loadToBuffer()
{
    // Read before the file, so that a load starting between the two makes this pass outdated
    // instead of pairing the old request with the new file.
    const int request = requestId;
    const auto isOutdated = [&] { return request != requestId || juce::Thread::currentThreadShouldExit(); };

    // Goes round again when the rate changed during preparation: samples converted to 44100 Hz are
    // dropped if the clip has since moved to 48000 Hz.
    while (loading && ! isOutdated())
    {
        const double rate = sampleRate;
        juce::String refusal;
        auto samples = prepareSamples (getFile(), rate, isOutdated, refusal);
        const juce::ScopedLock guard (clipLock);

        // Checked under the lock, which startLoad() and clear() also need, so neither can slip in
        // between this test and finishLoad().
        if (loading && ! isOutdated() && rate == sampleRate)
        {
            lastRefusal = samples.has_value() ? juce::String() : refusal;
            finishLoad (std::move (samples));
        }
    }
}

void AudioClip::finishLoad (std::optional<juce::AudioBuffer<float>> samples)
{
    // Expects clipLock to be held by the caller. clear() leaves lastRefusal alone, so the reason
    // stored just before remains available to takeRefusal().
    if (! samples.has_value())
    {
        clear();
        return;
    }

    if (const int length = samples->getNumSamples(); length > 0)
    {
        versionInFile = memory.replace (std::move (*samples), length);
        // Keeps the current bin size. If the overview has been freed that size is 0, and it stays
        // freed until a level is asked for.
        overview.build (overview.getSamplesPerBin());
        ++numLoadsFinished;
    }
    else
    {
        // The old samples stay, but the clip's file no longer holds them.
        versionInFile = noVersion;
    }

    // Comes after the samples and the overview are in place, because other methods take a false
    // value as leave to use them.
    loading = false;
    sendChangeMessage();
}

void AudioClip::clear()
{
    const juce::ScopedLock guard (clipLock);
    // Outdates both a load and a save under way, so that neither can attach its file to the
    // emptied clip.
    ++requestId;
    file = juce::File();
    memory.replace (juce::AudioBuffer<float> (ClipMemory::numChannels, 0), 0);
    clearRMS();
    loading = false;
    sendChangeMessage();
}

void AudioClip::setBuffer (const juce::AudioBuffer<float>& source)
{
    const int length = source.getNumChannels() > 0 ? source.getNumSamples() : 0;
    juce::AudioBuffer<float> copy (ClipMemory::numChannels, length);

    // A mono source is copied to both channels, and channels beyond the second are ignored. A
    // source without channels gives an empty clip.
    for (int channel = 0; channel < ClipMemory::numChannels && length > 0; ++channel)
        copy.copyFrom (channel, 0, source.getReadPointer (std::min (channel, source.getNumChannels() - 1)), length);

    addFades (copy, sampleRate);
    memory.replace (std::move (copy), length);
    refreshFullRMS();
}

bool AudioClip::saveClipToFile (const juce::File& target)
{
    // Read before the snapshot, so that any load or clear from here on is noticed after writing.
    const int request = requestId;

    if (loading)
        return false;

    const auto snapshot = memory.takeSnapshot();

    if (snapshot.samples.getNumSamples() == 0 || ! writeAudioFile (target, snapshot.samples, sampleRate))
        return false;

    // If the clip has moved on during the write, it keeps its newer file, though the target was
    // still written and the result is true. Storing the snapshot's version, not the current one,
    // leaves audio recorded during the write counted as unsaved.
    if (const juce::ScopedLock guard (clipLock); request == requestId)
    {
        file = target;
        versionInFile = snapshot.version;
    }

    return true;
}

void AudioClip::addFades (juce::AudioBuffer<float>& buffer, double rate) noexcept
{
    const double exactLength = rate / fadesPerSecond;
    const auto fadeLength = static_cast<int> (exactLength);
    const int length = buffer.getNumSamples();

    // At 48000 Hz a fade is 480 samples and the buffer needs at least 960, so the two never
    // overlap. A rate of 0 gives no fade.
    if (fadeLength < 1 || 2.0 * exactLength > length)
        return;

    // Only the outermost sample is tested, over all channels: an end that starts from 0 needs no
    // ramp.
    if (buffer.getMagnitude (0, 1) > 0.0f)
        buffer.applyGainRamp (0, fadeLength, 0.0f, 1.0f);

    if (buffer.getMagnitude (length - 1, 1) > 0.0f)
        buffer.applyGainRamp (length - fadeLength, fadeLength, 1.0f, 0.0f);
}

void AudioClip::loadScene (const juce::ValueTree& tree)
{
    // The second key is used only when the first is absent, not when it is empty.
    auto path = cleanFilePath (tree.getProperty (pathKey, tree[fileToLoadKey]).toString());

    if (! toFile (path).existsAsFile())
        if (const auto childPath = tree.getChildWithName (clipChildType)[pathKey].toString(); childPath.isNotEmpty())
            path = cleanFilePath (childPath);

    // A path to a missing file empties the clip, while a tree without any path leaves it as it
    // was.
    if (toFile (path).existsAsFile())
        loadFileToClip (path);
    else if (path.isNotEmpty())
        clear();
}

void AudioClip::saveScene (juce::ValueTree tree) const
{
    const auto ownFile = getFile();
    const auto path = ownFile.existsAsFile() ? ownFile.getFullPathName() : juce::String();
    // A juce::ValueTree copy refers to the same data, so this changes the caller's tree.
    tree.setProperty (pathKey, path, nullptr);

    if (path.isNotEmpty())
        tree.setProperty (fileToLoadKey, path, nullptr);
    else
        tree.removeProperty (fileToLoadKey, nullptr);
}

float AudioClip::getCachedRMS (int startSample, int samplesPerStep, int channel)
{
    if (loading || samplesPerStep < 1)
        return 0.0f;

    // Bins of 512 serve a step of 1000, but a step of 100 rebuilds them at 100. Later calls with
    // steps of 100 or more then reuse those bins.
    if (const int binSize = getSamplesPerBin(); binSize == 0 || binSize > samplesPerStep)
        buildCachedArray (samplesPerStep);

    return startSample <= getNumSamples() ? overview.getLevel (startSample, samplesPerStep, channel) : 0.0f;
}

void AudioClip::addToArray (float* values, int startSample, int count, int span)
{
    if (loading || count < 1 || getNumSamples() == 0)
        return;

    if (getSamplesPerBin() == 0)
        refreshFullRMS();

    // With startSample 5000, span 1000 and count 100, reading starts at 4500 in steps of 10. The
    // 64-bit start cannot overflow when the span reaches far before the clip.
    overview.addLevels ({ values, static_cast<size_t> (count) }, juce::int64 { startSample } - span / 2, span / count);
}

void AudioClip::buildCachedArray (int binSize)
{
    if (binSize < 1 || loading || getNumSamples() == 0)
        return;

    overview.build (binSize);
    sendChangeMessage();
}

void AudioClip::rebuildCacheRegion (int startSample, int numSamples) noexcept
{
    const int length = getNumSamples();
    // In a clip of 1000 samples, a start of -100 becomes 900 and a request for 500 samples is cut
    // to the 100 that remain. A start at the end gives an empty range.
    const int start = std::clamp (startSample < 0 ? length + startSample : startSample, 0, length);
    memory.markStale (
        juce::Range<int>::withStartAndLength (start, std::min (std::max (numSamples, 1), length - start)));
}

void AudioClip::refreshFullRMS()
{
    const int binSize = getSamplesPerBin();
    overview.build (binSize > 0 ? binSize : defaultSamplesPerBin);
}

void AudioClip::clearRMS()
{
    // A bin size of 0 is what getCachedRMS() and addToArray() recognise as a freed overview and
    // rebuild.
    overview.build (0);
}

} // namespace spinroll
