/*
 * Finds playable audio files on a background thread and reports each with its length. scan() adds
 * a job and starts the thread if none is active; run() works through the jobs and calls finished()
 * at the end, also after an interruption. startLock keeps starting and stopping apart, while
 * jobsLock guards the queue together with the scanning flag. The callbacks must not call scan() or
 * stop(), which can wait for the very thread that they run on.
 */
#include "online/AudioScanner.h"

#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
bool hasAudioExtension (const juce::File& file)
{
    return std::any_of (audioFileExtensions.begin(), audioFileExtensions.end(),
                        [&] (const char* extension) { return file.hasFileExtension (extension); });
}
} // namespace

AudioScanner::AudioScanner (Callbacks callbacksToUse)
    : juce::Thread ("Audio Scanner"), callbacks (std::move (callbacksToUse))
{
}

AudioScanner::~AudioScanner()
{
    stop();
}

void AudioScanner::scan (const juce::File& fileOrFolder)
{
    const juce::ScopedLock startScope (startLock);

    {
        const juce::ScopedLock scope (jobsLock);
        jobs.add (fileOrFolder);

        // Adding the job and testing the flag share one lock with getNextJob(). So either the
        // running thread still finds the job, or the flag is already false and a new thread is
        // started.
        if (scanning.exchange (true))
            return;
    }

    // The old thread may have run out of jobs but still be inside finished(), and startThread()
    // does nothing while a thread is running.
    waitForThreadToExit (-1);
    startThread();
}

juce::Array<juce::File> AudioScanner::stop()
{
    const juce::ScopedLock startScope (startLock);
    stopThread (-1);

    const juce::ScopedLock scope (jobsLock);
    scanning = false;
    return std::exchange (jobs, {});
}

bool AudioScanner::getNextJob (juce::File& job)
{
    const juce::ScopedLock scope (jobsLock);

    // The job passed in is the one just completed; it is empty on the first call. Removing it only
    // now lets stop() return an interrupted job along with the waiting ones.
    if (job != juce::File())
        jobs.remove (0);

    job = jobs.getFirst();
    scanning = ! jobs.isEmpty();
    return scanning;
}

void AudioScanner::run()
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    for (juce::File job; ! threadShouldExit() && getNextJob (job);)
    {
        if (job.isDirectory())
            scanFolder (job, formats);
        else
            scanFile (job, formats);
    }

    callbacks.finished();
}

void AudioScanner::scanFolder (const juce::File& folder, juce::AudioFormatManager& formats)
{
    constexpr auto visibleFiles = juce::File::findFiles | juce::File::ignoreHiddenFiles;

    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, true, "*", visibleFiles, juce::File::FollowSymlinks::no))
    {
        if (threadShouldExit())
            return;

        scanFile (entry.getFile(), formats);
    }
}

void AudioScanner::scanFile (const juce::File& file, juce::AudioFormatManager& formats)
{
    // Opening a file is the costly step, so the name and the known files are checked first.
    if (! hasAudioExtension (file) || ! isRegularFile (file) || callbacks.isKnown (file))
        return;

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    // The length is samples divided by rate: 88200 samples at 44100 Hz give 2.0 seconds.
    if (reader != nullptr && reader->sampleRate > 0.0 && reader->lengthInSamples > 0)
        callbacks.found (file, static_cast<double> (reader->lengthInSamples) / reader->sampleRate);
}
} // namespace spinroll
