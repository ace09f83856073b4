#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <map>
#include <thread>

namespace spinroll::test
{
/** An HTTP server on the loopback interface, which is the product's online service for as long as it lives.
    A path that has no reply is answered with 404. */
class LoopbackService
{
public:
    struct Request
    {
        juce::String method;
        juce::String path; ///< without the leading slash, with the query
        juce::String headers;
        std::string body;

        /** A field of a form-encoded or a multipart body; for a file's part, the file's content. */
        juce::String getField (const juce::String& name) const;
    };

    struct Reply
    {
        enum class Manner
        {
            complete,
            cutShort, ///< announces the whole body, sends half and closes
            stalled,  ///< sends half and keeps the connection open
            trickle,  ///< sends a few bytes now and then, for ever
            silent    ///< never answers
        };

        std::string body;
        int status = 200;
        Manner manner = Manner::complete;
    };

    LoopbackService();
    ~LoopbackService();

    /** The path is without its leading slash and its query. */
    void setReply (const juce::String& path, Reply reply);
    void serveFile (const juce::String& path, const juce::File& file);

    juce::URL getUrl (const juce::String& path) const;
    std::vector<Request> getRequests() const;

private:
    void acceptConnections();
    void serve (juce::StreamingSocket& client);
    bool receiveMore (juce::StreamingSocket& client, std::string& received);
    void sendReply (juce::StreamingSocket& client, const Reply& reply);

    const juce::String previousAddress;
    juce::StreamingSocket listener;
    juce::CriticalSection lock;
    std::map<juce::String, Reply> replies;
    std::vector<Request> requests;
    juce::WaitableEvent stopped { true };
    std::thread acceptor;
};
} // namespace spinroll::test
