/*
 * Runs a small HTTP server on the local machine and points the service's base address at it while
 * it lives. One thread accepts connections and gives each its own thread, which reads a request,
 * records it and sends the reply set for its path. The replies and the requests are shared under
 * one lock, and the stopped event ends every waiting loop.
 */
#include "support/LoopbackService.h"

#include "online/ServiceEndpoints.h"

#include <csignal>

namespace spinroll::test
{
namespace
{
// How long a wait lasts before the stopped event is looked at again, and the pause between two
// pieces of a trickled reply.
constexpr int pollMs = 10;
constexpr std::string_view endOfHeaders = "\r\n\r\n";

void write (juce::StreamingSocket& client, std::string_view data)
{
    // The socket does not block, so it takes a long body in pieces.
    while (! data.empty() && client.waitUntilReady (false, 5000) == 1)
    {
        // May take only part of the data; the rest goes out in the next round. A client that
        // accepts nothing for five seconds ends the loop.
        const auto sent = client.write (data.data(), static_cast<int> (data.size()));

        if (sent <= 0)
            return;

        data.remove_prefix (static_cast<size_t> (sent));
    }
}
} // namespace

juce::String LoopbackService::Request::getField (const juce::String& name) const
{
    if (! headers.containsIgnoreCase ("multipart/form-data"))
    {
        // A plain form body has the syntax of a URL's query, so it is parsed as one behind a
        // made-up address. An unknown name gives index -1, for which JUCE's string array returns
        // an empty string.
        const juce::URL form ("form?" + juce::String (body));
        return form.getParameterValues()[form.getParameterNames().indexOf (name)];
    }

    // The leading "; " keeps a part's filename attribute from matching.
    const auto part = body.find (("; name=\"" + name + "\"").toStdString());

    if (part == std::string::npos)
        return {};

    // The value runs from the blank line after the part's headers to the line break before the
    // next boundary: in name="preset_name", blank line, Shared, line break and two dashes, it is
    // "Shared".
    const auto start = body.find (endOfHeaders, part) + endOfHeaders.size();
    return body.substr (start, body.find ("\r\n--", start) - start);
}

LoopbackService::LoopbackService() : previousAddress (service::getBaseAddress())
{
    // A client that has given up must not end the test process, and no proxy stands between the two.
    std::signal (SIGPIPE, SIG_IGN);
    setenv ("no_proxy", "127.0.0.1", 1);

    // Port 0 lets the system pick a free one, so getUrl() is only of use after this line.
    listener.createListener (0, "127.0.0.1");
    service::setBaseAddress (getUrl ("").toString (false));
    acceptor = std::thread ([this] { acceptConnections(); });
}

// Joining the acceptor also waits for its connection threads, so none of them touches a member
// after destruction.
LoopbackService::~LoopbackService()
{
    service::setBaseAddress (previousAddress);
    stopped.signal();
    acceptor.join();
}

// The path has no leading slash and no query, as serve() looks it up in that form. A second call
// for the same path replaces the reply.
void LoopbackService::setReply (const juce::String& path, Reply reply)
{
    const juce::ScopedLock scope (lock);
    replies[path] = std::move (reply);
}

void LoopbackService::serveFile (const juce::String& path, const juce::File& file)
{
    // The content is read now, so later changes to the file do not show in the reply.
    juce::MemoryBlock content;
    file.loadFileAsData (content);
    setReply (path, { std::string (content.begin(), content.getSize()) });
}

juce::URL LoopbackService::getUrl (const juce::String& path) const
{
    return { "http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/" + path };
}

std::vector<LoopbackService::Request> LoopbackService::getRequests() const
{
    const juce::ScopedLock scope (lock);
    // Returns a copy, as connection threads may add requests once the lock is released.
    return requests;
}

void LoopbackService::acceptConnections()
{
    // The threads are joined when this vector goes out of scope, at the end of the function.
    std::vector<std::jthread> connections;

    while (! stopped.wait (0))
        if (listener.waitUntilReady (true, pollMs) == 1)
            if (std::unique_ptr<juce::StreamingSocket> client { listener.waitForNextConnection() })
                connections.emplace_back ([this, socket = std::move (client)] { serve (*socket); });
}

bool LoopbackService::receiveMore (juce::StreamingSocket& client, std::string& received)
{
    // Only a timeout, 0, repeats the wait. An error falls through to the read, whose result then
    // decides.
    while (client.waitUntilReady (true, pollMs) == 0)
        if (stopped.wait (0))
            return false;

    std::array<char, 16384> chunk;
    const auto size = client.read (chunk.data(), static_cast<int> (chunk.size()), false);
    received.append (chunk.data(), static_cast<size_t> (std::max (size, 0)));
    return size > 0;
}

void LoopbackService::serve (juce::StreamingSocket& client)
{
    std::string received;

    // Headers may arrive in several pieces, and the last piece may already hold the start of the
    // body.
    while (received.find (endOfHeaders) == std::string::npos)
        if (! receiveMore (client, received))
            return;

    Request request;
    request.headers = received.substr (0, received.find (endOfHeaders));
    request.body = received.substr (received.find (endOfHeaders) + endOfHeaders.size());
    request.method = request.headers.upToFirstOccurrenceOf (" ", false, false);
    // "POST /api/save?x=1 HTTP/1.1" gives the path "api/save?x=1"; the lookup below cuts it to
    // "api/save".
    request.path = request.headers.fromFirstOccurrenceOf (" /", false, false).upToFirstOccurrenceOf (" ", false, false);

    // A client that sent this header may hold its body back until it is told to go on.
    if (request.headers.containsIgnoreCase ("Expect: 100-continue"))
        write (client, "HTTP/1.1 100 Continue\r\n\r\n");

    // Without the header this is 0, and no body is waited for.
    const auto length =
        request.headers.fromFirstOccurrenceOf ("Content-Length:", false, true).trimStart().getIntValue();

    while (std::ssize (request.body) < length)
        if (! receiveMore (client, request.body))
            return;

    Reply reply { "not found", 404 };

    {
        const juce::ScopedLock scope (lock);
        // Recorded before the reply goes out, so a client that has its answer is sure to find its
        // request in the list. The lock is released before sending, which may take long.
        requests.push_back (request);

        if (const auto found = replies.find (request.path.upToFirstOccurrenceOf ("?", false, false));
            found != replies.end())
            reply = found->second;
    }

    sendReply (client, reply);
}

void LoopbackService::sendReply (juce::StreamingSocket& client, const Reply& reply)
{
    using Manner = Reply::Manner;
    // A trickled reply announces 1048576 bytes, far more than it soon delivers, so the client
    // keeps waiting. One cut short announces its true size but sends half: 5 bytes of 10, after
    // which the connection closes.
    const auto length = reply.manner == Manner::trickle ? size_t { 1 } << 20 : reply.body.size();

    if (reply.manner != Manner::silent)
    {
        write (client, "HTTP/1.1 " + std::to_string (reply.status)
                           + " Status\r\nConnection: close\r\nContent-Length: " + std::to_string (length) + "\r\n\r\n");
        write (client,
               std::string_view (reply.body).substr (0, reply.manner == Manner::complete ? length : length / 2));
    }

    if (reply.manner == Manner::complete || reply.manner == Manner::cutShort)
        return;

    // Silent and trickled replies hold the connection open until the service is destroyed; a
    // trickled one adds eight blanks about every 10 ms.
    while (! stopped.wait (pollMs))
        if (reply.manner == Manner::trickle)
            write (client, "        ");
}
} // namespace spinroll::test
