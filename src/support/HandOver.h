#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace spinroll
{

/** Owns an object that one thread may replace while others use it.

    Readers never wait, allocate or free, so the audio thread can be one. The replacing thread waits for the readers
    of the old object and then frees it. Keep a Reader for one block or one paint, and never replace while holding one.
*/
template <typename T>
class HandOver
{
public:
    HandOver() = default;
    explicit HandOver (std::unique_ptr<T> first) : current (first.release()) {}
    ~HandOver() { delete current.load(); }

    /** Keeps the object that was current at its creation alive. May hold null. */
    class Reader
    {
    public:
        explicit Reader (const HandOver& owner) noexcept : count (owner.readers[owner.epoch.load() & 1])
        {
            ++count;
            object = owner.current.load();
        }

        ~Reader() { --count; }

        Reader (const Reader&) = delete;
        Reader& operator= (const Reader&) = delete;

        T* get() const noexcept { return object; }
        T* operator->() const noexcept { return object; }
        T& operator*() const noexcept { return *object; }
        explicit operator bool() const noexcept { return object != nullptr; }

    private:
        std::atomic<int>& count;
        T* object = nullptr;
    };

    /** Any thread. */
    Reader read() const noexcept { return Reader (*this); }

    /** Any thread but the audio thread. Returns the old object once nobody reads it any more. */
    std::unique_ptr<T> replace (std::unique_ptr<T> next)
    {
        const std::scoped_lock lock (writerLock);
        std::unique_ptr<T> old (current.exchange (next.release()));

        // New readers go to the other counter, so a steady stream of them cannot keep this waiting.
        for (size_t turn = 0; turn < readers.size(); ++turn)
            for (const auto& leaving = readers[epoch++ & 1]; leaving.load() != 0;)
                std::this_thread::sleep_for (std::chrono::microseconds (50));

        return old;
    }

private:
    std::atomic<T*> current { nullptr };
    std::atomic<unsigned int> epoch { 0 };
    mutable std::array<std::atomic<int>, 2> readers {};
    std::mutex writerLock;
};

} // namespace spinroll
