#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace spinroll
{
/** One HTTP exchange that keeps to its time-out and that another thread can cancel. */
class WebTransfer : private juce::WebInputStream::Listener
{
public:
    enum class Kind
    {
        /** A POST of the URL's parameters and files. The answer must be complete within the time-out of the request
            having been sent. */
        call,

        /** A GET, which may take as long as it needs but not stall for longer than the time-out. */
        download
    };

    WebTransfer (const juce::URL& url, Kind kindOfTransfer, int timeoutMilliseconds);

    /** Blocks. True only when the server reported success and its whole body has been written. */
    bool run (juce::OutputStream& body, const std::function<void (float progress)>& onProgress = {});

    /** Any thread, also before run(). */
    void cancel();

private:
    bool postDataSendProgress (juce::WebInputStream&, int, int) override;
    void extendDeadline() noexcept;
    void cancelAtDeadline (const juce::WaitableEvent& finished);
    bool connect();
    bool readBody (juce::OutputStream& body, const std::function<void (float)>& onProgress);
    bool hasFailed();

    const Kind kind;
    const int timeoutMs;
    juce::WebInputStream stream;
    std::atomic<double> deadline { 0.0 };

    std::mutex cancelLock;
    bool cancelled = false;
};
} // namespace spinroll
