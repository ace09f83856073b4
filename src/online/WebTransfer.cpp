#include "online/WebTransfer.h"

#include <thread>

namespace spinroll
{
namespace
{
constexpr int chunkBytes = 8192;
constexpr juce::int64 maxAnswerBytes = 16 << 20;
constexpr juce::Range<int> successCodes { 200, 300 };
} // namespace

WebTransfer::WebTransfer (const juce::URL& url, Kind kindOfTransfer, int timeoutMilliseconds)
    : kind (kindOfTransfer), timeoutMs (timeoutMilliseconds), stream (url, kind == Kind::call)
{
    // Given a time-out, the stream sleeps through all of it while connecting, and cannot be cancelled. We keep the
    // time.
    stream.withConnectionTimeout (-1);
}

bool WebTransfer::run (juce::OutputStream& body, const std::function<void (float)>& onProgress)
{
    extendDeadline();
    const juce::WaitableEvent finished;
    std::thread watchdog ([&] { cancelAtDeadline (finished); });

    const auto succeeded = connect() && readBody (body, onProgress);

    finished.signal();
    watchdog.join();
    return succeeded;
}

void WebTransfer::cancel()
{
    const std::scoped_lock lock (cancelLock);

    if (! std::exchange (cancelled, true))
        stream.cancel();
}

bool WebTransfer::postDataSendProgress (juce::WebInputStream&, int, int)
{
    extendDeadline();
    return true;
}

void WebTransfer::extendDeadline() noexcept
{
    deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
}

void WebTransfer::cancelAtDeadline (const juce::WaitableEvent& finished)
{
    const auto timeLeft = [this] { return static_cast<int> (deadline - juce::Time::getMillisecondCounterHiRes()); };

    for (auto left = timeLeft(); left > 0; left = timeLeft())
        if (finished.wait (left))
            return;

    cancel();
}

bool WebTransfer::connect()
{
    return stream.connect (this) && successCodes.contains (stream.getStatusCode());
}

bool WebTransfer::readBody (juce::OutputStream& body, const std::function<void (float)>& onProgress)
{
    const auto announced = stream.getTotalLength();
    juce::int64 received = 0;
    std::array<char, chunkBytes> chunk;

    for (int size = 0; (size = stream.read (chunk.data(), chunkBytes)) > 0;)
    {
        received += size;

        if ((kind == Kind::call && received > maxAnswerBytes)
            || ! body.write (chunk.data(), static_cast<size_t> (size)))
            return false;

        if (kind == Kind::download)
            extendDeadline();

        if (onProgress != nullptr && announced > 0)
            onProgress (std::min (1.0f, static_cast<float> (received) / static_cast<float> (announced)));
    }

    return ! hasFailed() && received >= announced;
}

bool WebTransfer::hasFailed()
{
    const std::scoped_lock lock (cancelLock);
    return cancelled || stream.isError();
}
} // namespace spinroll
