/*
 * Builds the requests behind the client's calls to the online service. A function gathers name and
 * value pairs, and makeCall() joins them to the endpoint's URL; clip lookups go through
 * makeClipInfoCall() and files are attached by withFile(). The finished request goes to send(),
 * which either waits for the answer or queues the work, so nothing here touches the queue or its
 * lock. Input that cannot make a useful call ends early with an invalid tree, or becomes a request
 * without a URL.
 */
#include "online/API_Adaptor.h"
#include "online/SignedInUser.h"
#include "support/Folders.h"

namespace spinroll
{
namespace
{
constexpr int clipInfoTimeoutMs = 3000;
constexpr int advertTimeoutMs = 4000;
constexpr int usualTimeoutMs = 8000;
constexpr int clipLinkTimeoutMs = 20000;
constexpr int smallUploadTimeoutMs = 20000;
constexpr int audioUploadTimeoutMs = 40000;

constexpr juce::int64 maxAudioUploadBytes = 200000000;

// Makes a readable title from a file name: "kick__01-dry" gives "kick 01 dry". Runs of separators
// leave empty tokens, which are removed so that they don't become double spaces.
juce::String toWords (const juce::String& fileName)
{
    auto words = juce::StringArray::fromTokens (fileName, "_- ", "");
    words.removeEmptyStrings();
    return words.joinIntoString (" ");
}

// Takes the first positive number from the "asset" child's id, then "asset_id", then "asset_clip".
// A missing child or property reads as 0 and is passed over. With none found the text is empty,
// and makeCall() then leaves the parameter out.
juce::String findAssetId (const juce::ValueTree& meta)
{
    for (const auto& id : { meta.getChildWithName ("asset")["id"], meta["asset_id"], meta["asset_clip"] })
        if (static_cast<int> (id) > 0)
            return id.toString();

    return {};
}
} // namespace

API_Adaptor::Request API_Adaptor::makeCall (Endpoint endpoint, const Fields& fields, int timeoutMs)
{
    Request request;
    request.url = service::getUrl (endpoint);
    request.timeoutMs = timeoutMs;

    // Without an endpoint URL the request stays empty, which withFile() tests for. Empty values
    // are not sent at all, so callers can pass optional fields without checking them.
    if (! request.url.isEmpty())
        for (const auto& [name, value] : fields)
            if (value.isNotEmpty())
                request.url = request.url.withParameter (name, value);

    return request;
}

// Works on its own copy of the request, so the caller's stays as it was. If there is no URL or no
// such file, the result is a blank request, which also loses the time-out and the parameters.
API_Adaptor::Request API_Adaptor::withFile (Request request, const char* part, const juce::File& file,
                                            const char* mimeType)
{
    if (request.url.isEmpty() || ! file.existsAsFile())
        return {};

    request.url = request.url.withFileToUpload (part, file, mimeType);
    request.isUpload = true;
    return request;
}

// Adds the fields that every clip lookup shares. Either may be empty, as the pack is in
// getClipInfo(), and is then dropped by makeCall().
API_Adaptor::Request API_Adaptor::makeClipInfoCall (Fields fields, const juce::String& pack, int timeoutMs) const
{
    fields.emplace_back ("pack", pack);
    fields.emplace_back ("email", user->getEmail());
    return makeCall (Endpoint::clipInfo, fields, timeoutMs);
}

juce::ValueTree API_Adaptor::getClipInfo (int id, bool synchronous, bool owned)
{
    if (id < 1)
        return {};

    // The service sees either owned=1 or no such parameter, never owned=0, because the empty text
    // is dropped.
    return send (
        makeClipInfoCall ({ { "id", juce::String (id) }, { "owned", owned ? "1" : "" } }, {}, clipInfoTimeoutMs),
        synchronous);
}

juce::ValueTree API_Adaptor::getClipInfoForFilename (const juce::String& fileName, bool synchronous,
                                                     const juce::String& pack)
{
    if (fileName.isEmpty())
        return {};

    return send (makeClipInfoCall ({ { "file", fileName } }, pack, clipInfoTimeoutMs), synchronous);
}

void API_Adaptor::downloadAudio (int id, const juce::String& pack, bool synchronous)
{
    if (id < 1)
        return;

    auto request = makeClipInfoCall ({ { "id", juce::String (id) } }, pack, usualTimeoutMs);
    // This flag is the only thing that sets the request apart from a plain lookup: it has the link
    // in the answer downloaded as well. It must be set before send() takes the request.
    request.downloadsLinkOfAnswer = true;
    send (std::move (request), synchronous);
}

void API_Adaptor::downloadAudio (const juce::String& fileName, const juce::String& pack)
{
    if (fileName.isEmpty())
        return;

    // Since this call is always synchronous, the caller can be held for the whole of this longer
    // time-out, 20 seconds against 8 for the lookup by id.
    auto request = makeClipInfoCall ({ { "file", fileName } }, pack, clipLinkTimeoutMs);
    request.downloadsLinkOfAnswer = true;
    send (std::move (request), true);
}

juce::ValueTree API_Adaptor::uploadAudio (const juce::File& file, const juce::String& pack, bool synchronous)
{
    const auto userId = user->getId();

    // A file of exactly 200000000 bytes still passes. A missing file has size 0 and passes too,
    // but is turned away by withFile().
    if (userId == SignedInUser::nobody || file.getSize() > maxAudioUploadBytes)
        return {};

    const Fields fields { { "user_id", juce::String (userId) },
                          { "title", toWords (file.getFileNameWithoutExtension()) },
                          { "pack", pack } };

    return send (
        withFile (makeCall (Endpoint::uploadClip, fields, audioUploadTimeoutMs), "audio_file", file, "audio/wav"),
        synchronous);
}

juce::ValueTree API_Adaptor::uploadAudioThumb (int id, const juce::File& image, bool synchronous)
{
    const auto call = makeCall (Endpoint::clipThumbnail, { { "id", juce::String (id) } }, smallUploadTimeoutMs);
    return send (withFile (call, "thumb_file", image, "image/png"), synchronous);
}

void API_Adaptor::purchaseAudioClip (int id)
{
    // A purchase has to be tied to an account, so nothing is sent without an email.
    if (const auto email = user->getEmail(); id > 0 && email.isNotEmpty())
        send (makeCall (Endpoint::purchaseClip, { { "id", juce::String (id) }, { "email", email } }, usualTimeoutMs),
              false);
}

void API_Adaptor::searchClips (const juce::String& text)
{
    send (makeCall (Endpoint::searchClips, { { "search", text }, { "email", user->getEmail() } }, usualTimeoutMs),
          false);
}

juce::ValueTree API_Adaptor::getPresetInfo (const juce::String& productName, const juce::String& presetName,
                                            bool synchronous)
{
    const Fields fields { { "product_name", productName },
                          { "preset_name", presetName },
                          { "email", user->getEmail() } };
    return send (makeCall (Endpoint::presetInfo, fields, usualTimeoutMs), synchronous);
}

juce::ValueTree API_Adaptor::getPackPresets (const juce::String& productName, const juce::String& pack,
                                             bool synchronous)
{
    const Fields fields { { "product_name", productName }, { "pack", pack }, { "email", user->getEmail() } };
    return send (makeCall (Endpoint::packPresets, fields, usualTimeoutMs), synchronous);
}

juce::ValueTree API_Adaptor::uploadPreset (const juce::ValueTree& meta, const juce::File& presetFile, bool synchronous)
{
    // The id is settled first because it may come from another property: with "asset_id" at 0 and
    // "asset_clip" at 42, asset_id=42 is sent.
    Fields fields { { "asset_id", findAssetId (meta) } };

    // Sends the other properties under their own names. "asset_id" is skipped because
    // withParameter() appends and would send it twice. Children of the tree are not sent.
    for (int i = 0; i < meta.getNumProperties(); ++i)
        if (const auto key = meta.getPropertyName (i).toString(); key != "state" && key != "owned" && key != "asset_id")
            fields.emplace_back (key, meta[meta.getPropertyName (i)].toString());

    const auto call = makeCall (Endpoint::uploadPreset, fields, smallUploadTimeoutMs);
    return send (withFile (call, "preset_file", presetFile, "application/xml"), synchronous);
}

void API_Adaptor::searchPresets (const juce::String& productName, const juce::String& text)
{
    const Fields fields { { "product_name", productName }, { "search", text }, { "email", user->getEmail() } };
    send (makeCall (Endpoint::searchPresets, fields, usualTimeoutMs), false);
}

juce::ValueTree API_Adaptor::getUserInfo (const juce::String& email, bool synchronous)
{
    if (email.isEmpty())
        return {};

    return send (makeCall (Endpoint::userInfo, { { "email", email } }, usualTimeoutMs), synchronous);
}

juce::ValueTree API_Adaptor::get_PluginAPI_Ad()
{
    const auto advert = send (makeCall (Endpoint::advert, {}, advertTimeoutMs), true);

    // After a failed call the tree is invalid, the address reads as empty and the picture is
    // skipped. Otherwise the picture is fetched on the calling thread, which adds to the time that
    // the advert itself took.
    if (const juce::URL picture (advert["image_url"].toString());
        ! picture.isEmpty() && ! check_image_downloaded (picture))
        downloadNow (picture);

    return advert;
}

void API_Adaptor::pingUsageStats (const juce::String& productName, float version)
{
    static std::atomic<bool> hasPinged { false };

    // The order matters: an unconfigured service must not use up the only ping. exchange() returns
    // the old value, so when several threads arrive together just one of them goes on.
    if (! service::isConfigured() || hasPinged.exchange (true))
        return;

    const Fields fields { { "product_name", productName }, { "product_version", juce::String (version) } };
    send (makeCall (Endpoint::usagePing, fields, usualTimeoutMs), false);
}

void API_Adaptor::uploadCrashLog()
{
    const auto log = folders::crashLog();

    // When there is no log on disk, withFile() returns a request without a URL.
    auto request = withFile (makeCall (Endpoint::crashLog, {}, usualTimeoutMs), "crash_log", log, "text/plain");
    request.deleteWhenSent = log;
    send (std::move (request), false);
}
} // namespace spinroll
