/*
 * Holds a clip's samples in a Storage that can be swapped while it plays. Edits, length changes
 * and copies work on `current` under editLock, and each change of samples passes through
 * noteChange(), which raises the version and widens the stale range. replace() and reserve()
 * prepare a new Storage, make it current under editLock, and hand it to `storage` once that lock
 * is released. Code that needs both locks takes replaceLock first.
 */
#include "dsp/ClipMemory.h"

namespace spinroll
{

namespace
{
/** The most that is copied under the lock that a recording waits for: a few microseconds' work. */
constexpr int samplesPerLockedCopy = 4096;

// An empty range needs its own case: the union of { 0, 0 } with { 500, 600 } would be { 0, 600 }.
void extend (juce::Range<int>& range, juce::Range<int> addition) noexcept
{
    if (! addition.isEmpty())
        range = range.isEmpty() ? addition : range.getUnionWith (addition);
}
} // namespace

ClipMemory::Storage::Storage (juce::AudioBuffer<float>&& bufferToOwn, int lengthInUse)
    : buffer (std::move (bufferToOwn)),
      channels { buffer.getArrayOfWritePointers()[0], buffer.getArrayOfWritePointers()[1] },
      length (std::clamp (lengthInUse, 0, buffer.getNumSamples()))
{
}

ClipMemory::Playback::Playback (const ClipMemory& memory) noexcept : reader (memory.storage), view (reader->makeView())
{
}

ClipMemory::ClipMemory()
{
    // From here on `current` is never null, so the other methods use it unchecked.
    replace (juce::AudioBuffer<float> (numChannels, 0), 0);
}

// Call with editLock held. An empty range still raises the version.
void ClipMemory::noteChange (juce::Range<int> range) noexcept
{
    extend (staleRange, range);
    extend (changedWhileGrowing, range);
    ++version;
}

void ClipMemory::makeCurrent (Storage& next) noexcept
{
    current = &next;
    numSamples = next.length.load();
    capacity = next.buffer.getNumSamples();
}

bool ClipMemory::setLength (int newLength) noexcept
{
    const juce::ScopedLock guard (editLock);
    const int oldLength = numSamples;

    if (newLength < 0 || newLength > capacity)
        return false;

    // Spare capacity can hold old samples. A clip cut from 1000 to 600 and then extended to 800
    // needs 600 to 800 zeroed before the new length exposes them.
    if (newLength > oldLength)
        for (auto* channel : current->channels)
            std::fill (channel + oldLength, channel + newLength, 0.0f);

    if (newLength != oldLength)
    {
        current->length = newLength;
        numSamples = newLength;
        noteChange (juce::Range<int>::between (oldLength, newLength));
    }

    return true;
}

juce::uint64 ClipMemory::replace (juce::AudioBuffer<float>&& buffer, int length)
{
    jassert (buffer.getNumChannels() == numChannels);

    const juce::ScopedLock replacing (replaceLock);
    auto next = std::make_unique<Storage> (std::move (buffer), length);
    juce::uint64 newVersion = 0;

    {
        const juce::ScopedLock guard (editLock);
        makeCurrent (*next);
        noteChange ({ 0, numSamples });
        // Read under the lock, since an edit may raise it again right after.
        newVersion = version;
    }

    storage.replace (std::move (next));
    return newVersion;
}

void ClipMemory::reserve (int minimumCapacity)
{
    const juce::ScopedLock replacing (replaceLock);

    if (minimumCapacity <= capacity)
        return;

    auto next = std::make_unique<Storage> (juce::AudioBuffer<float> (numChannels, minimumCapacity), 0);

    {
        const juce::ScopedLock guard (editLock);
        changedWhileGrowing = {};
    }

    copyTo (next->buffer, 0);

    {
        const juce::ScopedLock guard (editLock);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            // Edits go on between the pieces that copyTo() copies, so what has changed since the
            // reset is copied again. It is a single range: edits of 0 to 100 and 9000 to 9100
            // recopy 0 to 9100.
            const auto late = changedWhileGrowing.getIntersectionWith ({ 0, numSamples });

            if (! late.isEmpty())
                std::copy_n (current->channels[channel] + late.getStart(), late.getLength(),
                             next->channels[channel] + late.getStart());
        }

        // The samples stay the same, so neither the version nor the stale range moves.
        next->length = numSamples.load();
        makeCurrent (*next);
    }

    storage.replace (std::move (next));
}

void ClipMemory::copyTo (juce::AudioBuffer<float>& destination, int start) const noexcept
{
    jassert (start >= 0 && destination.getNumChannels() == numChannels);
    int done = 0;

    while (done < destination.getNumSamples())
    {
        // Taken anew for each piece, so the length and `current` are read anew too. From 900 on in
        // a clip of 1000, a destination of 300 gets 100 samples, then 200 zeros.
        const juce::ScopedLock guard (editLock);
        const int count =
            std::min ({ samplesPerLockedCopy, destination.getNumSamples() - done, numSamples - start - done });

        if (count <= 0)
            break;

        for (int channel = 0; channel < numChannels; ++channel)
            destination.copyFrom (channel, done, current->channels[static_cast<size_t> (channel)] + start + done,
                                  count);

        done += count;
    }

    for (int channel = 0; channel < numChannels && done < destination.getNumSamples(); ++channel)
        std::fill_n (destination.getWritePointer (channel, done), destination.getNumSamples() - done, 0.0f);
}

ClipMemory::Snapshot ClipMemory::takeSnapshot() const
{
    const juce::ScopedLock noReplacing (replaceLock);

    Snapshot snapshot;
    // Read before the samples: an edit during the copy can leave this version too old, never too
    // new, so a later comparison still shows the change.
    snapshot.version = version;
    snapshot.samples.setSize (numChannels, numSamples);
    copyTo (snapshot.samples, 0);
    return snapshot;
}

void ClipMemory::markStale (juce::Range<int> range) noexcept
{
    const juce::ScopedLock guard (editLock);
    extend (staleRange, range);
}

juce::Range<int> ClipMemory::takeStaleRange() noexcept
{
    const juce::ScopedLock guard (editLock);
    return std::exchange (staleRange, {});
}

} // namespace spinroll
