#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace spinroll
{

/** Carries floats from one writer (the audio thread) to one reader (a view or a worker) without a lock.

    The writer and the reader each hold a reference, so either may go first. A queue holds at most one value less than
    its capacity. When it is full it keeps its oldest values and drops the new ones.
*/
class LockFreeQueue : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<LockFreeQueue>;

    static constexpr int defaultCapacity = 1000;

    explicit LockFreeQueue (int capacity = defaultCapacity);

    /** Empties and zeroes the queue and gives it a new capacity. Only while neither side is inside the queue. */
    void setTotalSize (int capacity);

    int getTotalSize() const noexcept { return fifo.getTotalSize(); }

    /** Any thread. */
    int getNumReady() const noexcept { return fifo.getNumReady(); }

    /** Any thread. A full queue takes nothing more until its reader takes some. */
    bool isFull() const noexcept { return fifo.getFreeSpace() == 0; }

    /** Any thread. Counts the times that a reader of any queue in the process has made room, so that a writer that
        found its queues full can tell that they still are while the count stands. Read it before isFull().
    */
    static std::uint64_t getRoomMade() noexcept { return roomMade.load (std::memory_order_acquire); }

    /** Writer. Appends what fits; of a block that the queue could never hold, only the newest values count. */
    void writeTo (const float* source, int numValues) noexcept;

    /** Writer. Appends one value if there is room. */
    void push (float value) noexcept { writeTo (&value, 1); }

    /** Reader. Takes up to numValues, oldest first, and returns how many it took. */
    int readFrom (float* destination, int numValues) noexcept;

    /** Reader. Throws away up to numValues of the oldest values. */
    void discard (int numValues) noexcept;

    /** Reader. Drains the queue into a circular array from writeIndex on, skipping the oldest values when more are
        waiting than the array holds. Returns the number stored, by which the caller advances its index. An index
        outside the array reads nothing.
    */
    int readToArray (juce::Array<float>* ring, int writeIndex) noexcept;

    /** Reader. Copies the newest numValues, whether read before or not, and empties the queue.

        A queue that is not more than twice that long is resized first, which the writer must not overlap.
    */
    void readMostRecent (float* destination, int numValues);

    /** Reader. The ring index just past the last value that readFrom() copied. */
    int getReadEnd() const noexcept { return readEnd; }

private:
    static void noteRoomMade() noexcept { roomMade.fetch_add (1, std::memory_order_release); }

    static inline std::atomic<std::uint64_t> roomMade { 0 };

    juce::AbstractFifo fifo { defaultCapacity };
    std::vector<float> samples;
    int readIndex = 0; // the FIFO does not tell its positions while it is empty
    int readEnd = 0;

    JUCE_DECLARE_NON_COPYABLE (LockFreeQueue)
};

} // namespace spinroll
