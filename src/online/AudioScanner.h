#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

namespace spinroll
{
/** Walks folders on a thread of its own, which only lives while there is work, and reports the audio files that it can
    read. Any thread but the audio thread may call it. */
class AudioScanner : private juce::Thread
{
public:
    /** All are called on the scanner's thread. */
    struct Callbacks
    {
        std::function<bool (const juce::File&)> isKnown;
        std::function<void (const juce::File&, double seconds)> found;
        std::function<void()> finished;
    };

    explicit AudioScanner (Callbacks callbacksToUse);
    ~AudioScanner() override;

    /** Queues a folder with everything below it, or a single file. */
    void scan (const juce::File& fileOrFolder);

    /** Gives up the work in hand and waits for the thread. Returns what was not finished. */
    juce::Array<juce::File> stop();

    bool isScanning() const noexcept { return scanning; }

private:
    void run() override;
    bool getNextJob (juce::File& job);
    void scanFolder (const juce::File& folder, juce::AudioFormatManager& formats);
    void scanFile (const juce::File& file, juce::AudioFormatManager& formats);

    const Callbacks callbacks;

    juce::CriticalSection startLock;
    juce::CriticalSection jobsLock;
    juce::Array<juce::File> jobs; ///< the first is the one in hand
    std::atomic<bool> scanning { false };
};
} // namespace spinroll
