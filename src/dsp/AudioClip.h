#pragma once

#include "dsp/ClipMemory.h"
#include "dsp/ClipOverview.h"
#include "support/OnDemandThread.h"

#include <juce_data_structures/juce_data_structures.h>

namespace spinroll
{

/** One piece of stereo audio in memory: a loaded file, a recording or a snapshot.

    A file is loaded on the "Clip Loader" thread, converted to the processing rate, normalised when it is shorter than a
    minute, and faded at ends that are not silent. The old samples stay playable until the new ones take their place.
    A change message follows a load, clear() and buildCachedArray().

    Only what is marked "any thread" or "audio thread" may be called from the audio thread; the rest is for all others.
    The samples themselves are in getMemory(), whose rules say how to record into them and how to copy them.
*/
class AudioClip : public juce::ChangeBroadcaster
{
public:
    AudioClip();

    /** Starts loading the file. */
    explicit AudioClip (const juce::File& fileToLoad);

    ~AudioClip() override;

    /** Any thread. Files are converted to this rate, unless it is 0, and saved at it. A load under way follows a
        change; samples already loaded need reload().
    */
    void setSampleRate (double newRate) noexcept { sampleRate = newRate; }
    double getSampleRate() const noexcept { return sampleRate; }

    /** Any thread. */
    int getNumSamples() const noexcept { return memory.getNumSamples(); }
    bool isLoading() const noexcept { return loading; }

    /** Any thread. Counts the loads that brought new samples, which tells their change message from the others. */
    int getNumLoadsFinished() const noexcept { return numLoadsFinished; }

    /** Any thread. True when there are samples, and they are not the ones last loaded from or saved to a file. */
    bool hasUnsavedChanges() const noexcept;

    /** The file being loaded, or last loaded or saved; juce::File() when there is none. */
    juce::File getFile() const;

    /** Why the last load brought nothing, for the user ("x.wav claims more audio than it holds"), once; empty when it
        did, or when this has been asked since. Any thread but the audio thread.
    */
    juce::String takeRefusal();

    /** Audio thread. The samples, for one block. */
    ClipMemory::Playback read() const noexcept { return ClipMemory::Playback (memory); }

    ClipMemory& getMemory() noexcept { return memory; }
    const ClipMemory& getMemory() const noexcept { return memory; }

    //==============================================================================
    /** Loads a file, in place of any load under way. The clip's own file is not loaded again. A missing file (for which
        this returns false) or an unreadable one clears the clip.

        In the downloads folder, the store's preview of the file is deleted.
    */
    bool loadFileToClip (const juce::File& fileToLoad, bool synchronous);
    bool loadFileToClip (const juce::String& path);

    /** Starts loading the clip's own file again. False, with nothing changed, when that does not exist. */
    bool reload();

    /** Drops the samples, the file and any load under way, without waiting for the loader. */
    void clear();

    /** Takes a copy of the audio, with faded ends, as the clip's samples. The file stays as it is. */
    void setBuffer (const juce::AudioBuffer<float>& source);

    /** Writes the samples, also while they are being recorded, in the format of writeAudioFile(); the file becomes the
        clip's own. Returns false, with any old file unharmed, on failure and for a clip that is empty or loading.
    */
    bool saveClipToFile (const juce::File& target);

    /** Gives 10 ms fades to those ends of a buffer that are not silent, if it is long enough for both. */
    static void addFades (juce::AudioBuffer<float>& buffer, double rate) noexcept;

    void loadScene (const juce::ValueTree& tree);
    void saveScene (juce::ValueTree tree) const;

    //==============================================================================
    /** The level for one step of a waveform display, of channel 0 or 1, or of both for -1. The overview is refined when
        the step is smaller than its bins. 0 while loading, outside the clip, and for a step below 1.
    */
    float getCachedRMS (int startSample, int samplesPerStep, int channel);

    /** Adds the levels of `span` samples centred on startSample to `count` display points. */
    void addToArray (float* values, int startSample, int count, int span);

    /** Builds the overview at a bin size, unless the clip is empty or loading. */
    void buildCachedArray (int binSize);

    /** Any thread. Has part of the overview computed again when it is next read; a negative start counts back from the
        end. Changes made through getMemory() see to this themselves.
    */
    void rebuildCacheRegion (int startSample, int numSamples) noexcept;

    /** Computes the whole overview now. */
    void refreshFullRMS();

    /** Frees the overview until it is next needed. */
    void clearRMS();

    int getSamplesPerBin() const { return overview.getSamplesPerBin(); }

private:
    void startLoad (const juce::File& fileToLoad);
    void loadToBuffer();
    void finishLoad (std::optional<juce::AudioBuffer<float>> samples);

    ClipMemory memory;
    ClipOverview overview { memory };

    juce::CriticalSection clipLock; // guards the file, and keeps it in step with the samples
    juce::File file;
    juce::String lastRefusal;

    std::atomic<double> sampleRate { 0.0 };
    std::atomic<bool> loading { false };
    std::atomic<int> requestId { 0 }; // rises with every load and clear, which outdates the work under way
    std::atomic<int> numLoadsFinished { 0 };
    std::atomic<juce::uint64> versionInFile { 0 };

    OnDemandThread loader { "Clip Loader", [this] { loadToBuffer(); } };

    JUCE_DECLARE_NON_COPYABLE (AudioClip)
};

} // namespace spinroll
