#pragma once

#include "online/ServiceEndpoints.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <list>
#include <vector>

namespace spinroll
{
class SignedInUser;
class WebTransfer;

/** The client of the online service, and the downloader of web links.

    A call is either synchronous, and then blocks its caller up to its time-out and returns the answer's tree, or is
    queued for a worker thread that only lives while there is work. Either way the answer is kept and a change message
    is sent. A call that fails leaves no answer and returns an invalid tree. With no service configured, calls to the
    service return at once; downloads of full web addresses still work.

    Every function may be called from any thread but the audio thread, except where it says otherwise.
*/
class API_Adaptor : public juce::ChangeBroadcaster,
                    private juce::Thread
{
public:
    /** An answer of the service, or a finished download: then the URL is the file's and the text is its full path. */
    struct Response
    {
        juce::String text;
        juce::Image picture; ///< only for getImageAtUrl()
        juce::ValueTree tree;
        juce::uint32 arrivalTime = 0; ///< by the millisecond counter
        juce::URL url;
        juce::uint64 serial = 0; ///< rises with every answer of one client

        bool isDownload() const { return url.isLocalFile(); }
        bool isFrom (Endpoint endpoint) const { return service::isEndpoint (url, endpoint); }
        juce::File getDownloadedFile() const { return isDownload() ? juce::File (text) : juce::File(); }
    };

    API_Adaptor();
    ~API_Adaptor() override;

    /** Tells all clients where the signed-in user's "id" and "email" are kept. */
    void setUserData (const juce::ValueTree& userData);

    /** Drops the queue, cancels what is in flight and waits for the worker. The client can be used again afterwards. */
    void stop();

    /** Like stop(), without waiting. Synchronous calls that other threads are making return as failed. */
    void cancelAll();

    /** True from the queueing of a request until the worker has finished the last one. */
    bool isWorking() const noexcept { return working; }

    /** True while the worker sends a file. */
    bool isUploading() const noexcept { return uploading; }

    // Answers: only the newest of each endpoint is kept.

    /** Oldest first. */
    juce::Array<Response> getResponses() const;

    /** The answers that came after the one whose serial is lastSeen, which is moved on. Each listener keeps a number
        of its own, starting at 0, and so sees every answer once. */
    juce::Array<Response> getResponsesSince (juce::uint64& lastSeen) const;

    /** The newest answer whose URL equals this one when parameters are ignored, or an empty answer. */
    Response getMostRecentResponseOfType (const juce::URL& url) const;

    /** Drops the answers that are more than five seconds old. */
    void removeOldResponses();
    void removeResponse (const Response& response);

    // Downloads: a file appears under its name only when it is complete.

    /** Queues the link's download into getLocalFileForDownload(), unless that exists or is already on its way. */
    void download (const juce::URL& link);

    /** Downloads on the calling thread, replacing what is there. Returns the file, or an empty one on failure. */
    juce::File downloadNow (const juce::URL& link);

    /** Gives up everything else that this client is doing and downloads a picture. */
    void getImageAtUrl (const juce::String& address);
    bool check_image_downloaded (const juce::URL& link) const;

    /** True when an unfinished download targets the file; with an empty file, when any download is unfinished. */
    bool isDownloading (const juce::File& file = {}) const;

    /** 0 to 1 for the download in flight; 0 when its length is not known. */
    float getDownloadProgress() const noexcept { return downloadProgress; }

    // Clips

    juce::ValueTree getClipInfo (int id, bool synchronous, bool owned);
    juce::ValueTree getClipInfoForFilename (const juce::String& fileName, bool synchronous, const juce::String& pack);

    /** Asks for the clip's record and then queues the download of its full clip, or else of its preview. */
    void downloadAudio (int id, const juce::String& pack, bool synchronous);

    /** The same by name. The record is asked for synchronously. */
    void downloadAudio (const juce::String& fileName, const juce::String& pack);

    /** Needs a signed-in user and a file of at most 200 MB. */
    juce::ValueTree uploadAudio (const juce::File& file, const juce::String& pack, bool synchronous);
    juce::ValueTree uploadAudioThumb (int id, const juce::File& image, bool synchronous);
    void purchaseAudioClip (int id);

    /** Queued. The answer's child "results" holds the clips' records. */
    void searchClips (const juce::String& text);

    // Presets

    juce::ValueTree getPresetInfo (const juce::String& productName, const juce::String& presetName, bool synchronous);

    /** The answer's child "results" holds the records of the pack's presets. */
    juce::ValueTree getPackPresets (const juce::String& productName, const juce::String& pack, bool synchronous);
    juce::ValueTree uploadPreset (const juce::ValueTree& meta, const juce::File& presetFile, bool synchronous);

    /** Queued. The answer's child "results" holds the presets' records. */
    void searchPresets (const juce::String& productName, const juce::String& text);

    // The user and the product

    juce::ValueTree getUserInfo (const juce::String& email, bool synchronous);

    /** Synchronous: fetches the current advert and its picture. */
    juce::ValueTree get_PluginAPI_Ad();

    /** Queued, once per process. */
    void pingUsageStats (const juce::String& productName, float version);

    /** Queues the upload of the crash log, if there is one. It is deleted once the service has taken it. */
    void uploadCrashLog();

private:
    using Fields = std::vector<std::pair<juce::String, juce::String>>;

    struct Request
    {
        juce::URL url;
        int timeoutMs = 0;
        juce::File target; ///< set for a download
        bool isUpload = false;
        bool loadsPicture = false;
        bool downloadsLinkOfAnswer = false;
        juce::File deleteWhenSent;
        juce::uint32 generation = 0;
    };

    static Request makeCall (Endpoint endpoint, const Fields& fields, int timeoutMs);
    static Request makeDownload (const juce::URL& link);
    static Request withFile (Request request, const char* part, const juce::File& file, const char* mimeType);
    Request makeClipInfoCall (Fields fields, const juce::String& pack, int timeoutMs) const;

    juce::ValueTree send (Request request, bool synchronous);
    void enqueue (Request request);
    void run() override;
    bool takeNextRequest (Request& request);

    juce::ValueTree performCall (const Request& request);
    bool performDownload (const Request& request);
    bool performTransfer (const Request& request, const std::function<bool (WebTransfer&)>& action);
    void fetchClip (const juce::URL& link, juce::uint32 generationOfCall);
    void storeDownload (const juce::File& file, bool loadPicture);
    void store (Response response);

    juce::SharedResourcePointer<SignedInUser> user;

    juce::CriticalSection lock;
    juce::CriticalSection workerStartLock;
    std::list<Request> queue;
    std::vector<WebTransfer*> transfers;
    juce::File currentDownload;
    juce::Array<Response> responses;
    juce::uint64 lastSerial = 0;

    std::atomic<juce::uint32> generation { 0 }; ///< requests of an earlier generation have been cancelled
    std::atomic<bool> working { false };
    std::atomic<bool> uploading { false };
    std::atomic<float> downloadProgress { 0.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (API_Adaptor)
};
} // namespace spinroll
