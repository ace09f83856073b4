/*
 * Performs web calls and downloads, on a worker thread that empties a queue or directly on the
 * caller's thread, and keeps the latest answer of each endpoint for listeners to collect. Either
 * way a request passes through performTransfer(), and a usable result through store(), which sends
 * a change message. Requests carry the generation they were made in, and cancelAll() raises it to
 * make older ones void. One lock guards the queue, the answers and the running transfers;
 * workerStartLock guards starting and stopping the worker, and is taken first where both are
 * needed.
 */
#include "online/API_Adaptor.h"

#include "online/DownloadLinks.h"
#include "online/JsonToJuce.h"
#include "online/SignedInUser.h"
#include "online/WebTransfer.h"
#include "support/SafeFiles.h"

namespace spinroll
{
namespace
{
constexpr juce::uint32 answerLifetimeMs = 5000;
constexpr int downloadStallMs = 8000;

bool isSameEndpoint (const juce::URL& a, const juce::URL& b)
{
    // Leaves out the parameters, so calls that differ just in those count as the same endpoint.
    return a.toString (false) == b.toString (false);
}

juce::URL getClipLink (const juce::ValueTree& record)
{
    const auto fullClip = record["download_link"].toString();
    // A missing property reads as empty text, so a record with neither link gives an empty URL.
    return { fullClip.isNotEmpty() ? fullClip : record["preview_link"].toString() };
}

/** Callers on several threads each get a tree of their own. */
API_Adaptor::Response copyOf (API_Adaptor::Response response)
{
    // Copying a ValueTree merely shares its data, which has no locking of its own.
    response.tree = response.tree.createCopy();
    return response;
}
} // namespace

API_Adaptor::API_Adaptor() : juce::Thread ("API connection") {}

API_Adaptor::~API_Adaptor()
{
    // The worker uses the members, so it has to end before they are destroyed.
    stop();
}

void API_Adaptor::setUserData (const juce::ValueTree& userData)
{
    user->follow (userData);
}

void API_Adaptor::stop()
{
    // Held until the worker has ended, so that no other thread can start it again in between.
    const juce::ScopedLock startScope (workerStartLock);
    cancelAll();
    waitForThreadToExit (-1);
}

void API_Adaptor::cancelAll()
{
    const juce::ScopedLock scope (lock);
    // Raised under the lock that performTransfer() registers under: a request not yet registered
    // finds its generation outdated, and a registered one is cancelled below.
    ++generation;
    queue.clear();
    currentDownload = juce::File();

    for (auto* transfer : transfers)
        transfer->cancel();
}

juce::Array<API_Adaptor::Response> API_Adaptor::getResponses() const
{
    juce::uint64 none = 0;
    return getResponsesSince (none);
}

juce::Array<API_Adaptor::Response> API_Adaptor::getResponsesSince (juce::uint64& lastSeen) const
{
    const juce::ScopedLock scope (lock);
    juce::Array<Response> newer;

    for (const auto& response : responses)
        if (response.serial > lastSeen)
            newer.add (copyOf (response));

    // With 4 as the last seen and 3, 5 and 7 stored, 5 and 7 are returned and 7 is remembered.
    // Reading lastSerial under the same lock means that no answer can slip in between.
    lastSeen = lastSerial;
    return newer;
}

API_Adaptor::Response API_Adaptor::getMostRecentResponseOfType (const juce::URL& url) const
{
    const juce::ScopedLock scope (lock);

    for (const auto& response : responses)
        if (isSameEndpoint (response.url, url))
            return copyOf (response);

    return {};
}

void API_Adaptor::removeOldResponses()
{
    const juce::ScopedLock scope (lock);
    const auto now = juce::Time::getMillisecondCounter();
    responses.removeIf ([now] (const Response& response) { return now - response.arrivalTime > answerLifetimeMs; });
}

void API_Adaptor::removeResponse (const Response& response)
{
    // Compares parameters too, and ignores case, unlike store(), which replaces by endpoint.
    const auto address = response.url.toString (true);

    const juce::ScopedLock scope (lock);
    responses.removeIf ([&] (const Response& stored) { return stored.url.toString (true).equalsIgnoreCase (address); });
}

void API_Adaptor::store (Response response)
{
    {
        const juce::ScopedLock scope (lock);
        response.arrivalTime = juce::Time::getMillisecondCounter();
        response.serial = ++lastSerial;
        // The newest answer replaces the earlier one, so a listener that collects late does not
        // see the one between.
        responses.removeIf ([&] (const Response& stored) { return isSameEndpoint (stored.url, response.url); });
        responses.add (std::move (response));
    }

    // Sent after the lock is released. Listeners are called later, on the message thread.
    sendChangeMessage();
}

API_Adaptor::Request API_Adaptor::makeDownload (const juce::URL& link)
{
    Request request;
    request.target = getLocalFileForDownload (link, false);
    request.timeoutMs = downloadStallMs;

    // Without a local file the URL stays empty, which is how the callers recognise a request that
    // cannot be made.
    if (request.target != juce::File())
        request.url = link;

    return request;
}

void API_Adaptor::download (const juce::URL& link)
{
    if (! getLocalFileForDownload (link).existsAsFile())
        send (makeDownload (link), false);
}

juce::File API_Adaptor::downloadNow (const juce::URL& link)
{
    auto request = makeDownload (link);
    // Stamped here because this bypasses send(). The transfer blocks the calling thread, and an
    // empty file reports failure.
    request.generation = generation;
    return ! request.url.isEmpty() && performDownload (request) ? request.target : juce::File();
}

void API_Adaptor::getImageAtUrl (const juce::String& address)
{
    // Has to come before send() stamps the request, or the picture would be cancelled with the
    // rest.
    cancelAll();

    auto request = makeDownload (juce::URL (address));
    request.loadsPicture = true;
    send (std::move (request), false);
}

bool API_Adaptor::check_image_downloaded (const juce::URL& link) const
{
    return getLocalFileForDownload (link, false).existsAsFile();
}

bool API_Adaptor::isDownloading (const juce::File& file) const
{
    // Plain calls have no target and never match. An empty file asks whether there is any download
    // at all.
    const auto matches = [&] (const juce::File& target)
    { return target != juce::File() && (file == juce::File() || target == file); };

    const juce::ScopedLock scope (lock);
    return matches (currentDownload)
           || std::any_of (queue.begin(), queue.end(),
                           [&] (const Request& request) { return matches (request.target); });
}

juce::ValueTree API_Adaptor::send (Request request, bool synchronous)
{
    if (request.url.isEmpty())
        return {};

    // Stamped before queueing, so a cancelAll() that comes between still makes enqueue() drop the
    // request.
    request.generation = generation;

    if (synchronous)
        return performCall (request);

    enqueue (std::move (request));
    return {};
}

void API_Adaptor::enqueue (Request request)
{
    const auto isOnWorker = juce::Thread::getCurrentThread() == this;

    // The worker must not wait for this lock, which stop() holds while it waits for the worker.
    std::optional<juce::ScopedLock> startScope;

    if (! isOnWorker)
        startScope.emplace (workerStartLock);

    {
        const juce::ScopedLock scope (lock);

        // Drops a request cancelled meanwhile, or a second download to the same file.
        // isDownloading() takes the lock again, which a thread that holds it may do.
        if (request.generation != generation || (request.target != juce::File() && isDownloading (request.target)))
            return;

        queue.push_back (std::move (request));

        // True means that the worker will look at the queue once more, so adding was enough. This
        // is also where the worker itself returns, since the flag stays set while it handles a
        // request; otherwise it would wait for its own end below.
        if (working.exchange (true))
            return;
    }

    // The last run may have cleared the flag without having quite ended, and startThread() does
    // nothing while a thread still runs.
    waitForThreadToExit (-1);
    startThread();
}

bool API_Adaptor::takeNextRequest (Request& request)
{
    const juce::ScopedLock scope (lock);
    // Set before the removal, so it stays true during the last request and turns false on the
    // next, empty look. Clearing it under the lock ensures that a request added later starts the
    // worker again.
    working = ! queue.empty();

    if (queue.empty())
        return false;

    request = std::move (queue.front());
    queue.pop_front();
    // Set together with the removal, so isDownloading() finds the file either in the queue or
    // here.
    currentDownload = request.target;
    uploading = request.isUpload;
    return true;
}

void API_Adaptor::run()
{
    for (Request request; takeNextRequest (request);)
    {
        if (request.target != juce::File())
            performDownload (request);
        else
            performCall (request);

        uploading = false;
    }
}

bool API_Adaptor::performTransfer (const Request& request, const std::function<bool (WebTransfer&)>& action)
{
    const auto kind = request.target != juce::File() ? WebTransfer::Kind::download : WebTransfer::Kind::call;
    WebTransfer transfer (request.url, kind, request.timeoutMs);

    {
        const juce::ScopedLock scope (lock);

        // Checked and registered under one lock, so a cancellation comes either before, and is
        // seen here, or after, and finds the transfer.
        if (request.generation != generation)
            return false;

        transfers.push_back (&transfer);
    }

    // Runs without the lock, or cancelAll() could not get in to stop it.
    const auto succeeded = action (transfer);

    const juce::ScopedLock scope (lock);
    // The list points to a local object, so the entry must go before this method returns.
    std::erase (transfers, &transfer);
    return succeeded;
}

juce::ValueTree API_Adaptor::performCall (const Request& request)
{
    juce::MemoryOutputStream body;

    if (! performTransfer (request, [&] (WebTransfer& transfer) { return transfer.run (body); }))
        return {};

    // Depends on the transfer alone: the file goes even if the answer then proves unreadable.
    if (request.deleteWhenSent != juce::File())
        request.deleteWhenSent.deleteFile();

    if (! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (body.getData()),
                                                 static_cast<int> (body.getDataSize())))
        return {};

    Response response;
    response.url = request.url;
    response.text = body.toUTF8();
    response.tree = jsonToValueTree (response.text);

    if (! response.tree.isValid())
        return {};

    // Stores a copy, since the caller goes on using the tree returned below.
    store (copyOf (response));

    if (request.downloadsLinkOfAnswer)
        fetchClip (getClipLink (response.tree), request.generation);

    return response.tree;
}

void API_Adaptor::fetchClip (const juce::URL& link, juce::uint32 generationOfCall)
{
    // The caller is waiting for this clip, so one that is already on disk is announced all the same.
    if (const auto file = getLocalFileForDownload (link); file.existsAsFile())
    {
        storeDownload (file, false);
    }
    else if (auto request = makeDownload (link); ! request.url.isEmpty())
    {
        // Keeps the call's generation, where send() would give the present one, so cancelling the
        // call also prevents its clip.
        request.generation = generationOfCall;
        enqueue (std::move (request));
    }
}

bool API_Adaptor::performDownload (const Request& request)
{
    const auto receive = [this] (WebTransfer& transfer, juce::OutputStream& file)
    { return transfer.run (file, [this] (float progress) { downloadProgress = progress; }); };

    const auto succeeded = performTransfer (request,
                                            [&] (WebTransfer& transfer) {
                                                return writeFileSafely (request.target, [&] (juce::OutputStream& file)
                                                                        { return receive (transfer, file); });
                                            });

    {
        const juce::ScopedLock scope (lock);
        downloadProgress = 0.0f;

        // A downloadNow() on another thread must not clear the worker's entry for a different
        // file. Cleared before the notice goes out, so listeners do not find this file still
        // listed as current.
        if (currentDownload == request.target)
            currentDownload = juce::File();
    }

    // After a failure too the owner is told, since it may be showing the download.
    if (succeeded)
        storeDownload (request.target, request.loadsPicture);
    else
        sendChangeMessage();

    return succeeded;
}

void API_Adaptor::storeDownload (const juce::File& file, bool loadPicture)
{
    Response response;
    // The file's own URL serves as the endpoint, so a finished download can be looked up by it.
    response.url = juce::URL (file);
    response.text = file.getFullPathName();

    // Decoded on the thread that made the download, and before store() takes the lock, so others
    // do not wait for it.
    if (loadPicture)
        response.picture = juce::ImageFileFormat::loadFrom (file);

    store (std::move (response));
}
} // namespace spinroll
