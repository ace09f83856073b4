#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace spinroll
{

/** Runs a function on the message thread soon after any thread asks for it.

    juce::AsyncUpdater, callAsync() and sendChangeMessage() all post a message, which locks and can allocate. Here the
    audio thread only raises a flag, and one timer for the whole process collects the raised flags every few
    milliseconds. Requests made before the function runs are served by one call.

    Declare it after the members that the function uses: once it is destroyed or cancelled, no call runs or is running.
*/
class DeferredCall
{
public:
    explicit DeferredCall (std::function<void()> function);
    ~DeferredCall();

    /** Any thread. Never waits or allocates inside an audio block. */
    void trigger() noexcept;

    /** Ends the calls for good. */
    void cancel();

private:
    class Request;
    class Dispatcher;

    juce::SharedResourcePointer<Dispatcher> dispatcher;
    juce::ReferenceCountedObjectPtr<Request> request;

    JUCE_DECLARE_NON_COPYABLE (DeferredCall)
};

} // namespace spinroll
