/*
 * Tests how service answers and downloads are turned into trees and local files, with a loopback
 * server in the place of the real service. A test sets the server's replies, makes calls through
 * the API object, waits until it is idle, and then inspects the requests received, the answers
 * kept and the files written below the home folder. Calls without a network, time-outs, broken
 * transfers and cancellation are covered as well. The API object and the tests share one user data
 * tree, so signing in takes effect on an object that already exists.
 */
#include "online/API_Adaptor.h"
#include "online/DownloadLinks.h"
#include "online/JsonToJuce.h"
#include "sampler/SamplePlayer.h"
#include "support/Folders.h"
#include "support/LoopbackService.h"
#include "support/TestRig.h"

#include <sys/socket.h>

namespace spinroll::test
{
namespace
{
using Manner = LoopbackService::Reply::Manner;

constexpr auto clipInfoPath = "clip/get_audio_info/";

// create() also makes missing parent folders, which the tests rely on for paths in folders that do
// not exist yet.
juce::File writeText (const juce::File& file, const juce::String& text)
{
    file.create();
    file.replaceWithText (text);
    return file;
}

// Counts files in subfolders too, so a result of 0 also rules out partial downloads left under
// another name.
int countFilesAtHome()
{
    return homeFolder().findChildFiles (juce::File::findFiles, true).size();
}

double secondsTakenBy (const std::function<void()>& action)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    action();
    return (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
}

// Members are destroyed in reverse order: the API object goes first, while the server and the user
// data still exist.
class ServiceClient : public testing::Test
{
protected:
    ServiceClient() { api.setUserData (userData); }

    // Copies of a ValueTree share their content, so these properties reach the API object although
    // setUserData() was called earlier, in the constructor.
    void signIn() { userData.setProperty ("id", 42, nullptr).setProperty ("email", "dj+one@example.org", nullptr); }

    bool finishes() const
    {
        return waitUntil ([this] { return ! api.isWorking(); });
    }

    LoopbackService server;
    juce::ValueTree userData { "userData" };
    API_Adaptor api;
};
} // namespace

TEST (JsonToTree, KeepsValuesObjectsAndArraysAndRefusesTheRest)
{
    // The null and the key with a space are dropped, which leaves id and title as the two
    // properties. Objects and arrays become children, and the loose string in the array becomes a
    // child with a value property. The quote and bracket inside the title must not be taken for
    // structure.
    const auto tree = jsonToValueTree (R"({"id": 7, "title": "a \"[b", "gone": null, "bad key": 1,
                                           "asset": {"owned": true}, "results": [{"id": 1}, "loose"]})");
    EXPECT_EQ (tree.getNumProperties(), 2);
    EXPECT_EQ (static_cast<int> (tree["id"]), 7);
    EXPECT_EQ (tree["title"].toString(), "a \"[b");
    EXPECT_TRUE (static_cast<bool> (tree.getChildWithName ("asset")["owned"]));
    EXPECT_EQ (static_cast<int> (tree.getChildWithName ("results").getChild (0)["id"]), 1);
    EXPECT_EQ (tree.getChildWithName ("results").getChild (1)["value"].toString(), "loose");

    // The last text nests half a million arrays; a parser that recursed without a limit would run
    // out of stack.
    for (const auto& text : { juce::String(), juce::String ("<html>"), juce::String ("{\"a\": "),
                              juce::String::repeatedString ("[", 500000) })
        EXPECT_FALSE (jsonToValueTree (text).isValid());
}

TEST (DownloadLinks, MapToTheirFolderOrAreRefused)
{
    const LoopbackService server;
    const auto downloads = folders::downloads();
    const auto fileOf = [] (const juce::String& link) { return getLocalFileForDownload (juce::URL (link)); };

    // The query is left out of the file name and %20 becomes a space.
    EXPECT_EQ (fileOf ("https://example.org/API/Media/5462/My%20Kick.wav?sig=1"),
               downloads.getChildFile ("API/Media/1/My Kick.wav"));
    EXPECT_EQ (fileOf ("http://example.org/a\\b.wav"), downloads.getChildFile ("a/b.wav"));
    EXPECT_EQ (getLocalFileForDownload (service::getPresetLink ("Delay", "Dub 1")),
               folders::presets().getChildFile ("Delay/Dub 1.fx"));

    // The order matters: with no local files the link maps to its own name. Once loop.flac and
    // loop.aif exist, the same link leads to loop.aif, so the _p suffix is dropped and aif goes
    // before flac.
    EXPECT_EQ (fileOf ("https://example.org/loop_p.mp3"), downloads.getChildFile ("loop_p.mp3"));
    writeText (downloads.getChildFile ("loop.flac"), "x");
    writeText (downloads.getChildFile ("loop.aif"), "x");
    EXPECT_EQ (fileOf ("https://example.org/loop_p.mp3"), downloads.getChildFile ("loop.aif"));

    // Refusal is an empty File. The escapes %2e and %2f stand for a dot and a slash, so the check
    // has to hold for the decoded path, and a backslash counts as a separator as well.
    for (const auto* link :
         { "file:///etc/passwd", "ftp://example.org/a.wav", "www.example.org/a.wav", "https://example.org/",
           "https://example.org/../a.wav", "https://example.org/a/../../b.wav", "https://example.org/%2e%2e/a.wav",
           "https://example.org/a%2f..%2f..%2fb.wav", "https://example.org/..\\a.wav",
           "https://example.org/%2fetc/passwd" })
        EXPECT_EQ (fileOf (link), juce::File()) << link;

    // Preset links are built from names, so a name with dots or slashes has to be refused in the
    // same way.
    EXPECT_EQ (getLocalFileForDownload (service::getPresetLink ("..", "x")), juce::File());
    EXPECT_EQ (getLocalFileForDownload (service::getPresetLink ("Delay", "../../x")), juce::File());
}

TEST (ServiceClientOffline, ReturnsAtOnceAndKeepsTheCrashLog)
{
    // No LoopbackService is made in this test, and the rest of it depends on the service having no
    // address.
    ASSERT_FALSE (service::isConfigured());
    writeText (folders::crashLog(), "trace");

    API_Adaptor api;
    api.uploadCrashLog();
    api.searchClips ("kick");
    EXPECT_FALSE (api.getClipInfo (3, true, false).isValid());
    EXPECT_FALSE (api.get_PluginAPI_Ad().isValid());
    // Checked without any waiting: the calls above must not leave work behind.
    EXPECT_FALSE (api.isWorking());
    EXPECT_TRUE (folders::crashLog().existsAsFile());
}

TEST_F (ServiceClient, PostsFormFieldsAndKeepsTheNewestAnswerOfAnEndpoint)
{
    server.setReply (clipInfoPath, { R"({"id": 5})" });
    // With true as second argument the answer is the return value. The calls below pass false, so
    // their outcome is known only after finishes().
    EXPECT_EQ (static_cast<int> (api.getClipInfo (5, true, false)["id"]), 5);

    signIn();
    server.setReply (clipInfoPath, { R"({"id": 6})" });
    api.getClipInfo (6, false, true);
    // An id of 0 sends no request, which is why two requests are expected after three calls.
    api.getClipInfo (0, false, true);
    ASSERT_TRUE (finishes());

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].method, "POST");
    // The comparison with the whole body shows that no user or ownership field is sent before
    // anyone signs in.
    EXPECT_EQ (requests[0].body, "id=5");
    EXPECT_EQ (requests[1].getField ("owned"), "1");
    EXPECT_EQ (requests[1].getField ("email"), "dj+one@example.org");

    // getResponsesSince() moves this marker forward, so the same call further down finds nothing
    // new. The first call returns one answer, not two, because id 6 has taken the place of id 5
    // from the same endpoint.
    juce::uint64 seen = 0;
    const auto answers = api.getResponsesSince (seen);
    ASSERT_EQ (answers.size(), 1);
    EXPECT_TRUE (answers[0].isFrom (Endpoint::clipInfo));
    EXPECT_EQ (static_cast<int> (api.getMostRecentResponseOfType (service::getUrl (Endpoint::clipInfo)).tree["id"]), 6);
    EXPECT_TRUE (api.getResponsesSince (seen).isEmpty());

    // An answer this recent must outlive the clean-up; only the explicit removal takes it away.
    api.removeOldResponses();
    EXPECT_EQ (api.getResponses().size(), 1);
    api.removeResponse (answers[0]);
    EXPECT_TRUE (api.getResponses().isEmpty());
}

TEST_F (ServiceClient, UploadsFilesAsMultipartForms)
{
    const auto audio = writeText (homeFolder().getChildFile ("my_first-take.wav"), "audio bytes");
    server.setReply ("clip/upload_audio/", { R"({"id": 9})" });
    // The refused upload also sends nothing: the two requests counted below are the later audio
    // and preset uploads.
    EXPECT_FALSE (api.uploadAudio (audio, "Breaks", true).isValid()) << "nobody is signed in";

    signIn();
    EXPECT_EQ (static_cast<int> (api.uploadAudio (audio, "Breaks", true)["id"]), 9);

    // The id of the asset child is sent as asset_id, while state and owned must stay out of the
    // form.
    juce::ValueTree meta ("meta", { { "preset_name", "Dub" }, { "state", "secret" }, { "owned", true } });
    meta.appendChild ({ "asset", { { "id", 9 } } }, nullptr);
    api.uploadPreset (meta, writeText (homeFolder().getChildFile ("Dub.fx"), "<Preset/>"), true);

    const auto requests = server.getRequests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].getField ("user_id"), "42");
    // The title is made from the file name my_first-take.wav: the extension goes, and underscore
    // and hyphen become spaces.
    EXPECT_EQ (requests[0].getField ("title"), "my first take");
    EXPECT_EQ (requests[0].getField ("pack"), "Breaks");
    EXPECT_EQ (requests[0].getField ("audio_file"), "audio bytes");
    EXPECT_EQ (requests[1].path, "presets/upload_preset/");
    EXPECT_EQ (requests[1].getField ("preset_name"), "Dub");
    EXPECT_EQ (requests[1].getField ("asset_id"), "9");
    EXPECT_EQ (requests[1].getField ("preset_file"), "<Preset/>");
    // The joined text is empty only if both fields are, so one check covers the two.
    EXPECT_EQ (requests[1].getField ("state") + requests[1].getField ("owned"), "");
}

TEST_F (ServiceClient, DeletesTheCrashLogOnlyOnceTheServiceHasIt)
{
    writeText (folders::crashLog(), "trace");

    // The failing status comes first because the log must still be there for the second round;
    // after 500 it stays, after 200 it is gone.
    for (const int status : { 500, 200 })
    {
        server.setReply ("crashlogs/upload/", { "{}", status });
        api.uploadCrashLog();
        ASSERT_TRUE (finishes());
        EXPECT_EQ (server.getRequests().back().getField ("crash_log"), "trace");
        EXPECT_EQ (folders::crashLog().exists(), status != 200);
    }
}

TEST_F (ServiceClient, FetchesAClipByItsRecordOnce)
{
    const auto link = server.getUrl ("media/kick.wav");
    const std::string content (100000, 'k');
    server.setReply (clipInfoPath,
                     { R"({"download_link": "", "preview_link": ")" + link.toString (false).toStdString() + "\"}" });
    server.setReply ("media/kick.wav", { content });

    // This takes two steps, a request for the record of clip 5 and then one for the file behind
    // its link.
    api.downloadAudio (5, {}, false);
    ASSERT_TRUE (finishes());
    // The file is already there, so no third request goes out, yet an answer that names the file
    // still arrives.
    api.download (link);
    ASSERT_TRUE (finishes());

    const auto file = folders::downloads().getChildFile ("media/kick.wav");
    EXPECT_EQ (file.loadFileAsString().toStdString(), content);
    EXPECT_EQ (api.getResponses().getLast().getDownloadedFile(), file);
    ASSERT_EQ (server.getRequests().size(), 2u);
    EXPECT_EQ (server.getRequests().back().method, "GET");
}

TEST_F (ServiceClient, AStoreItemArrivesInAPlayer)
{
    server.serveFile ("media/stab.wav",
                      writeWav (homeFolder().getChildFile ("source.wav"), stereo (sine (440.0, 0.5))));

    SamplePlayer player;
    TestHost host (player);
    player.loadAudio (
        juce::ValueTree ("clip", { { "download_link", server.getUrl ("media/stab.wav").toString (false) } }));

    // The player fetches and decodes in the background. The length check then shows that the whole
    // half second arrived.
    ASSERT_TRUE (waitUntil ([&] { return player.hasSamples(); }));
    EXPECT_EQ (player.getClipLength(), toSamples (0.5));
}

TEST_F (ServiceClient, FailuresLeaveNoAnswerAndNoFile)
{
    // The body is well-formed JSON, so a refusal must come from the status or from the missing end
    // of the transfer, not from the parser.
    const std::string body = R"({"id": 1, "padding": ")" + std::string (40000, 'x') + "\"}";

    for (const auto& reply : { LoopbackService::Reply { body, 404 }, { body, 500 }, { body, 200, Manner::cutShort } })
    {
        server.setReply (clipInfoPath, reply);
        server.setReply ("a.wav", reply);
        EXPECT_FALSE (api.getClipInfo (1, true, false).isValid());
        api.download (server.getUrl ("a.wav"));
        ASSERT_TRUE (finishes());
    }

    // The first two texts are no JSON, the second not even valid UTF-8. The third parses and is
    // kept as an answer, but its file link must not be followed.
    for (const auto* text : { "<html>", "\xff\xfe{", R"({"download_link": "file:///etc/passwd"})" })
    {
        server.setReply (clipInfoPath, { text });
        api.downloadAudio ("kick", {});
        ASSERT_TRUE (finishes());
    }

    // Counted just before the call, because a link that climbs out of its folder must be refused
    // before any request is sent.
    const auto numRequests = server.getRequests().size();
    api.download (server.getUrl ("a/../../../a.wav"));
    ASSERT_TRUE (finishes());

    EXPECT_EQ (server.getRequests().size(), numRequests);
    EXPECT_EQ (api.getResponses().size(), 1) << "only the well-formed record";
    EXPECT_FALSE (api.isDownloading());
    // Looks at the whole home folder, so the remains of a broken transfer would show up too.
    EXPECT_EQ (countFilesAtHome(), 0);
}

TEST_F (ServiceClient, ACallEndsAtItsTimeOut)
{
    server.setReply (clipInfoPath, { "", 200, Manner::silent });
    // This reply keeps sending a little at a time, so a limit on the pause between bytes would not
    // end the call; the limit has to cover the call as a whole.
    server.setReply ("marketing/get_plugin_ad/", { "{ ", 200, Manner::trickle });

    // The two calls overlap, so the test takes about 4.7 seconds, not the sum of 8.4. The jthread
    // joins at the end of the test, before the fixture is destroyed.
    const std::jthread trickled ([this]
                                 { EXPECT_NEAR (secondsTakenBy ([this] { api.get_PluginAPI_Ad(); }), 4.7, 0.8); });
    EXPECT_NEAR (secondsTakenBy ([this] { api.getClipInfo (1, true, false); }), 3.7, 0.8);
}

TEST_F (ServiceClient, StoppingCancelsWhatIsInFlight)
{
    const auto file = folders::downloads().getChildFile ("big.wav");

    // A silent server is stopped while the client waits for an answer, a stalled one in the middle
    // of the content.
    for (const auto manner : { Manner::silent, Manner::stalled })
    {
        const auto numRequests = server.getRequests().size();
        server.setReply ("big.wav", { std::string (100000, 'x'), 200, manner });
        api.download (server.getUrl ("big.wav"));
        api.download (server.getUrl ("queued.wav"));

        // Stopping must hit a transfer that is under way: the request has to have reached the
        // server and, if stalled, more than 40 percent has to have arrived.
        ASSERT_TRUE (waitUntil (
            [&]
            {
                return server.getRequests().size() > numRequests
                       && (manner == Manner::silent || api.getDownloadProgress() > 0.4f);
            }));
        EXPECT_TRUE (api.isDownloading (file));
        // While the transfer runs, nothing may exist under the final name, or half a file could
        // pass for a whole one.
        EXPECT_FALSE (file.exists());

        EXPECT_LT (secondsTakenBy ([this] { api.stop(); }), 2.0);
        EXPECT_FALSE (api.isDownloading());
        // One request more than before means that the queued download was never started.
        EXPECT_EQ (server.getRequests().size(), numRequests + 1);
        EXPECT_EQ (countFilesAtHome(), 0);
    }
}

TEST_F (ServiceClient, StoppingDoesNotWaitForAConnectionThatIsNeverAccepted)
{
    // Once its queue is full, a listener's further callers get no answer at all.
    juce::StreamingSocket listener, queued[2];
    // Port 0 lets the system choose a free port, which is read back for the callers below.
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));
    // A second listen() on the same socket shrinks its queue to the smallest size, so that few
    // callers fill it.
    listen (listener.getRawSocketHandle(), 0);

    // These callers occupy the queue. Their results are not checked, since a connection that fails
    // here means the queue is already full.
    for (auto& caller : queued)
        caller.connect ("127.0.0.1", listener.getBoundPort(), 100);

    api.download (juce::URL ("http://127.0.0.1:" + juce::String (listener.getBoundPort()) + "/clip.wav"));
    runMessageLoopFor (1200); // The transfer must be past its first, short waits.

    EXPECT_TRUE (api.isDownloading());
    // The connection attempt is still pending at this point, so stop() has to interrupt it and not
    // wait for its time-out.
    EXPECT_LT (secondsTakenBy ([this] { api.stop(); }), 3.0);
}
} // namespace spinroll::test
