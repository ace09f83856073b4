#pragma once

#include "support/HandOver.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

namespace spinroll
{

/** The stereo samples of a clip, shared safely between the threads that play, record, draw, save and replace them.

    - The audio thread plays through a Playback, which takes no lock.
    - The audio thread alone changes samples in place, through edit() and setLength(), within the capacity that another
      thread has reserved. These share a lock with the other threads, who hold it to copy a few thousand samples.
    - Other threads read copies, and replace() or reserve() the memory. Those two wait for a Playback of the old memory
      to end before they free it, so never call them while holding one.
*/
class ClipMemory
{
    struct Storage;

public:
    static constexpr int numChannels = 2;

    /** Audio thread. The samples, at the length that they had when this was made. Keep it for one block at most. */
    class Playback
    {
    public:
        explicit Playback (const ClipMemory& memory) noexcept;

        int getNumSamples() const noexcept { return view.getNumSamples(); }
        const float* getChannel (int channel) const noexcept { return view.getArrayOfReadPointers()[channel]; }
        const juce::AudioBuffer<float>& getBuffer() const noexcept { return view; }

    private:
        HandOver<Storage>::Reader reader;
        juce::AudioBuffer<float> view;
    };

    /** A copy of all the samples, and the getVersion() that they had at least. */
    struct Snapshot
    {
        juce::AudioBuffer<float> samples;
        juce::uint64 version = 0;
    };

    ClipMemory();

    /** Any thread. */
    int getNumSamples() const noexcept { return numSamples; }
    int getCapacity() const noexcept { return capacity; }

    /** Any thread. Rises whenever the samples or their number change. */
    juce::uint64 getVersion() const noexcept { return version; }

    //==============================================================================
    /** Audio thread. Calls change (juce::AudioBuffer<float>& allSamples), which may write within `range`; a range that
        runs past the end goes on at the start. The buffer can be shorter than expected, or empty, when another thread
        has just replaced the memory.
    */
    template <typename Change>
    void edit (juce::Range<int> range, Change&& change) noexcept
    {
        const juce::ScopedLock guard (editLock);
        auto allSamples = current->makeView();
        change (allSamples);
        noteChange (range.getStart() >= 0 && range.getEnd() <= numSamples ? range : juce::Range<int> (0, numSamples));
    }

    /** Cuts the samples (any thread) or extends them with silence (audio thread), without allocating. Returns false,
        and changes nothing, when the capacity is too small.
    */
    bool setLength (int newLength) noexcept;

    //==============================================================================
    /** Not the audio thread. Takes a stereo buffer over. Of its samples, the first `length` are in use and the rest are
        spare capacity. Returns the new version.
    */
    juce::uint64 replace (juce::AudioBuffer<float>&& buffer, int length);

    /** Not the audio thread. Raises the capacity, also of an empty clip, while playing and recording go on. */
    void reserve (int minimumCapacity);

    /** Not the audio thread. Fills a stereo buffer from `start` on, with silence past the end. */
    void copyTo (juce::AudioBuffer<float>& destination, int start) const noexcept;

    /** Not the audio thread. */
    Snapshot takeSnapshot() const;

    //==============================================================================
    /** Any thread. Adds to what takeStaleRange() will report. */
    void markStale (juce::Range<int> range) noexcept;

    /** For the one overview of these samples: the range that has changed since the last call. */
    juce::Range<int> takeStaleRange() noexcept;

private:
    struct Storage
    {
        Storage (juce::AudioBuffer<float>&& bufferToOwn, int lengthInUse);
        juce::AudioBuffer<float> makeView() const noexcept { return { channels.data(), numChannels, length }; }

        juce::AudioBuffer<float> buffer;
        const std::array<float*, numChannels> channels;
        std::atomic<int> length;
    };

    void noteChange (juce::Range<int> range) noexcept;
    void makeCurrent (Storage& next) noexcept;

    HandOver<Storage> storage;
    juce::CriticalSection replaceLock; // taken before editLock, and never by the audio thread
    juce::CriticalSection editLock;    // guards the next three, and the samples against edits

    // Moves on a moment before `storage` does, so that nobody holds editLock while waiting for a Playback.
    Storage* current = nullptr;
    juce::Range<int> staleRange, changedWhileGrowing;

    std::atomic<int> numSamples { 0 }, capacity { 0 };
    std::atomic<juce::uint64> version { 0 };
};

} // namespace spinroll
