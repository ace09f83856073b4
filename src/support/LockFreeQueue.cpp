/*
 * Moves floats through a ring: juce::AbstractFifo keeps the positions, samples the values. Copies
 * come in two pieces because a run may cross the ring's end. readIndex shadows the FIFO's read
 * position, so readFrom() and discard() advance both by the same amount.
 */
#include "support/LockFreeQueue.h"

#include <algorithm>

namespace spinroll
{

LockFreeQueue::LockFreeQueue (int capacity)
{
    setTotalSize (capacity);
}

void LockFreeQueue::setTotalSize (int capacity)
{
    capacity = std::max (capacity, 1);
    fifo.setTotalSize (capacity);
    samples.assign (static_cast<size_t> (capacity), 0.0f);
    readIndex = 0;
    readEnd = 0;
    noteRoomMade();
}

void LockFreeQueue::writeTo (const float* source, int numValues) noexcept
{
    const int numKept = std::min (numValues, getTotalSize() - 1);

    // Most queues have no reader, and stay full.
    if (numKept <= 0 || fifo.getFreeSpace() == 0)
        return;

    // Skips the oldest of an overlong block: of 1500 values for a capacity of 1000, the first 501
    // are passed over. If fewer than 999 places are free, the earliest of the rest fill them.
    source += numValues - numKept;

    const auto room = fifo.write (numKept);
    std::copy_n (source, room.blockSize1, samples.data() + room.startIndex1);
    std::copy_n (source + room.blockSize1, room.blockSize2, samples.data() + room.startIndex2);
}

int LockFreeQueue::readFrom (float* destination, int numValues) noexcept
{
    if (numValues <= 0)
        return 0;

    auto numRead = 0;

    // The room is made once the read has ended.
    {
        const auto ready = fifo.read (numValues);
        std::copy_n (samples.data() + ready.startIndex1, ready.blockSize1, destination);
        std::copy_n (samples.data() + ready.startIndex2, ready.blockSize2, destination + ready.blockSize1);

        // Not wrapped, unlike readIndex: 10 values read from index 990 of 1000 leave readEnd at
        // 1000 and readIndex at 0.
        if (ready.blockSize2 > 0)
            readEnd = ready.startIndex2 + ready.blockSize2;
        else if (ready.blockSize1 > 0)
            readEnd = ready.startIndex1 + ready.blockSize1;

        numRead = ready.blockSize1 + ready.blockSize2;
    }

    readIndex = (readIndex + numRead) % getTotalSize();

    if (numRead > 0)
        noteRoomMade();

    return numRead;
}

void LockFreeQueue::discard (int numValues) noexcept
{
    const int numSkipped = std::clamp (numValues, 0, getNumReady());
    readIndex = (readIndex + numSkipped) % getTotalSize();
    fifo.finishedRead (numSkipped);

    if (numSkipped > 0)
        noteRoomMade();
}

int LockFreeQueue::readToArray (juce::Array<float>* ring, int writeIndex) noexcept
{
    if (ring == nullptr || ! juce::isPositiveAndBelow (writeIndex, ring->size()))
        return 0;

    const int numReady = getNumReady();
    const int numStored = std::min (numReady, ring->size());
    const int numBeforeWrap = std::min (numStored, ring->size() - writeIndex);

    // With 600 values ready, a ring of 512 and writeIndex 500, this drops 88; then 12 go to the
    // ring's end and 500 to its start.
    discard (numReady - numStored);
    readFrom (ring->data() + writeIndex, numBeforeWrap);
    readFrom (ring->data(), numStored - numBeforeWrap);
    return numStored;
}

void LockFreeQueue::readMostRecent (float* destination, int numValues)
{
    if (numValues <= 0)
        return;

    if (getTotalSize() <= 2 * numValues)
        setTotalSize (2 * numValues + 1);

    const int capacity = getTotalSize();
    const int numReady = getNumReady();
    // Counts back from the newest value, if need be into values already read, which stay in
    // samples until overwritten. With capacity 9, readIndex 2, one value ready and four wanted,
    // start is 8 and the copy takes 8, 0, 1 and 2.
    const int start = (readIndex + numReady - numValues + capacity) % capacity;
    const int numBeforeWrap = std::min (numValues, capacity - start);

    std::copy_n (samples.data() + start, numBeforeWrap, destination);
    std::copy_n (samples.data(), numValues - numBeforeWrap, destination + numBeforeWrap);
    discard (numReady);
}

} // namespace spinroll
